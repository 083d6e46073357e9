#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace pexorin {

// Error codes the host sees from a member call, in the automation layer's numbering.
namespace errors {
constexpr uint32_t CantConnectVideo = 0x800A0FA0;
constexpr uint32_t CantFindCodec = 0x800A03EB;
constexpr uint32_t SetNotSupported = 0x800A017F;
constexpr uint32_t MemberNotFound = 0x80020003;  // DISP_E_MEMBERNOTFOUND
constexpr uint32_t TypeMismatch = 0x80020005;    // DISP_E_TYPEMISMATCH
constexpr uint32_t UnknownName = 0x80020006;     // DISP_E_UNKNOWNNAME
constexpr uint32_t Overflow = 0x8002000A;        // DISP_E_OVERFLOW
constexpr uint32_t BadParamCount = 0x8002000E;   // DISP_E_BADPARAMCOUNT
} // namespace errors

// An automation error raised by a member: the host gets its code and text.
class AutomationError : public std::runtime_error {
public:
    AutomationError(uint32_t code, const QString &text)
        : std::runtime_error(text.toStdString()), m_code(code), m_text(text)
    {
    }

    uint32_t code() const { return m_code; }
    const QString &text() const { return m_text; }

    static AutomationError cantConnectVideo()
    {
        return {errors::CantConnectVideo, QStringLiteral("Can't connect video...")};
    }
    static AutomationError cantFindCodec(const QString &codec)
    {
        return {errors::CantFindCodec, QStringLiteral("Can't find codec '%1'").arg(codec)};
    }
    static AutomationError setNotSupported()
    {
        return {errors::SetNotSupported, QStringLiteral("Property is read-only.")};
    }

private:
    uint32_t m_code;
    QString m_text;
};

} // namespace pexorin
