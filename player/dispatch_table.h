#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <vector>

class Pexor;

namespace pexorin {

// The control's automation contract as data: every member and event with its dispatch id,
// name, arguments and help string, and late-bound calls by id.
namespace dispatch {

enum class Kind { Method, Property };

struct Argument {
    const char *name;
    const char *type; // long, double, float, BOOL, BSTR, LPWSTR, long*, or an enumeration
};

struct Member {
    int dispid;
    const char *name;
    Kind kind;
    const char *type; // a property's type or a method's result; "" for none
    std::vector<Argument> arguments;
    const char *help; // "" for none
    // Methods: call with converted arguments (by-reference ones written back into args).
    std::function<QVariant(Pexor &, QVariantList &)> call;
    // Properties.
    std::function<QVariant(Pexor &)> get;
    std::function<void(Pexor &, const QVariant &)> put;
};

struct Event {
    int dispid;
    const char *name;
    std::vector<Argument> arguments;
    const char *help;
};

// Members in dispatch-id order; events in the type library's order.
const std::vector<Member> &members();
const std::vector<Event> &events();
const Member *memberById(int dispid);

// Dispatch id of a member name, without regard to case (SetZoder and SetZorder both name 39);
// -1 with *error set to the unknown-name error when no member has that name.
int idOfName(const QString &name, uint32_t *error = nullptr);

enum class Flags { Auto, Method, PropertyGet, PropertyPut };

struct Result {
    QVariant value;          // invalid when the member has no result
    QVariantList arguments;  // after the call: by-reference arguments hold what was written
    uint32_t error = 0;      // 0, or the automation error the host sees
    QString errorText;
    bool ok() const { return error == 0; }
};

// Calls member dispid late-bound. With Auto a property is read without arguments and set with
// one. An id the table does not list gives the member-not-found error; a wrong argument count
// or an argument that does not convert gives the platform's errors; an automation error a
// member raises comes back as error and text.
Result invoke(Pexor &control, int dispid, QVariantList args, Flags flags = Flags::Auto);

} // namespace dispatch
} // namespace pexorin
