/*
 * Loads the live-input values from section General of the settings file straight into the store.
 * ReadLiveInputs builds a table that ties each key to a pointer into the store, skips the keys the
 * edition does not have, and hands the rest to readKey, which converts by the pointer's type. A
 * key that reads as empty keeps the value already in the store, and defaults fill only what is
 * then still 0 or empty. IniPath and the edition flags must be set before the call.
 */
#include "core/live_settings.h"

#include "core/dialogs.h"
#include "core/helpers.h"
#include "core/store.h"
#include "platform/profile.h"
#include "platform/value_rules.h"

#include <type_traits>
#include <variant>
#include <vector>

namespace {

using Target = std::variant<int16_t *, uint8_t *, QString *>;

enum class Reach {
    AllEditions,
    QuillorOnly, // inputs 2 to 4
};

struct LiveKey {
    LiveKey(const char *key, int buffer, Target value, Reach reach = Reach::AllEditions,
            int16_t zeroDefault = 0, const char *emptyDefault = "", bool numberText = false)
        : key(QString::fromLatin1(key)), buffer(buffer), value(value), reach(reach),
          zeroDefault(zeroDefault), emptyDefault(QString::fromLatin1(emptyDefault)),
          numberText(numberText)
    {
    }

    QString key;
    int buffer;
    // Not owned: points into the LiveInputValues given to liveKeys, which must outlive the row.
    // Its type also picks the conversion in readKey.
    Target value;
    Reach reach;
    int16_t zeroDefault;  // replaces a number left at 0, when not 0 itself
    QString emptyDefault; // replaces an empty text, when not empty itself
    bool numberText;      // the text is stored as the decimal text of its number
};

constexpr Reach All = Reach::AllEditions;
constexpr Reach Quillor = Reach::QuillorOnly;

// Every key in reading order: an overflow stops the load at the key where it happens. The stream
// addresses have no default: left empty, no stream is configured.
std::vector<LiveKey> liveKeys(LiveInputValues &v)
{
    // Rows hold addresses, not values, so building the table changes no setting. Moving a row
    // changes which values are already loaded when an overflow ends the run.
    return {
        {"FriendlyName1", 150, &v.FriendlyName1, All, 0, "INPUT 1"},
        {"InCardNo", 20, &v.InCardNo},
        {"InputNo", 20, &v.InputNo},
        {"AudioCardNo", 20, &v.AudioCardNo},
        {"MontageBG", 150, &v.MontageBG},
        {"ChromaImage1", 50, &v.ChromaImage[1]},
        {"ChromaColor1", 50, &v.ChromaColor[1], All, 0, "0", true},
        {"ChromaTolerance1", 20, &v.ChromaTolerance[1]},
        {"InHeight", 20, &v.InHeight, All, 576},
        {"InWidth", 20, &v.InWidth, All, 720},
        {"InInterlace", 20, &v.InInterlace, All, 1},

        {"InCardNo2", 20, &v.InCardNo2, Quillor},
        {"InputNo2", 20, &v.InputNo2, Quillor},
        {"AudioCardNo2", 20, &v.AudioCardNo2, Quillor},
        {"ChromaImage2", 50, &v.ChromaImage[2], Quillor},
        {"ChromaColor2", 50, &v.ChromaColor[2], Quillor, 0, "0"},
        {"ChromaTolerance2", 20, &v.ChromaTolerance[2], Quillor, 1},
        {"InCardNo3", 20, &v.InCardNo3, Quillor},
        {"InputNo3", 20, &v.InputNo3, Quillor},
        {"AudioCardNo3", 20, &v.AudioCardNo3, Quillor},
        {"ChromaImage3", 50, &v.ChromaImage[3], Quillor},
        {"ChromaColor3", 50, &v.ChromaColor[3], Quillor, 0, "0"},
        {"ChromaTolerance3", 20, &v.ChromaTolerance[3], Quillor, 1},
        {"InCardNo4", 20, &v.InCardNo4, Quillor},
        {"InputNo4", 20, &v.InputNo4, Quillor},
        {"AudioCardNo4", 20, &v.AudioCardNo4, Quillor},
        {"InHeight2", 20, &v.InHeight2, Quillor, 576},
        {"InWidth2", 20, &v.InWidth2, Quillor, 720},
        {"InInterlace2", 20, &v.InInterlace2, Quillor, 1},
        {"InHeight3", 20, &v.InHeight3, Quillor, 576},
        {"InWidth3", 20, &v.InWidth3, Quillor, 720},
        {"InInterlace3", 20, &v.InInterlace3, Quillor, 1},
        {"InHeight4", 20, &v.InHeight4, Quillor, 576},
        {"InWidth4", 20, &v.InWidth4, Quillor, 720},
        {"InInterlace4", 20, &v.InInterlace4, Quillor, 1},
        {"ChromaImage4", 50, &v.ChromaImage[4], Quillor},
        {"ChromaColor4", 50, &v.ChromaColor[4], Quillor, 0, "0"},
        {"ChromaTolerance4", 20, &v.ChromaTolerance[4], Quillor, 1},
        {"FriendlyName2", 150, &v.FriendlyName2, Quillor, 0, "INPUT 2"},
        {"FriendlyName3", 150, &v.FriendlyName3, Quillor, 0, "INPUT 3"},
        {"FriendlyName4", 150, &v.FriendlyName4, Quillor, 0, "INPUT 4"},

        // The live input window writes input 1's stream keys in every edition and the output
        // window uses them in every edition, so they are read in every edition too.
        {"IPAddress1", 2500, &v.IPAddress1},
        {"YTAddress1", 2500, &v.YTAddress1},
        {"YTAddress2", 2500, &v.YTAddress2, Quillor},
        {"YTAddress3", 2500, &v.YTAddress3, Quillor},
        {"YTAddress4", 2500, &v.YTAddress4, Quillor},
        {"IPAddress2", 2500, &v.IPAddress2, Quillor},
        {"IPAddress3", 2500, &v.IPAddress3, Quillor},
        {"IPAddress4", 2500, &v.IPAddress4, Quillor},
        {"UseIPLive", 20, &v.UseIPLive},
        {"UseIPLive2", 20, &v.UseIPLive2, Quillor},
        {"UseIPLive3", 20, &v.UseIPLive3, Quillor},
        {"UseIPLive4", 20, &v.UseIPLive4, Quillor},
    };
}

void readKey(const LiveKey &k, const platform::profile::Reader &file)
{
    // The default passed is an empty text, so a missing key and an empty one look the same below,
    // and both leave the stored value alone.
    QString raw = file.readString("General", k.key, QString(), k.buffer);
    std::visit(
        [&](auto *value) {
            using T = std::remove_pointer_t<decltype(value)>;
            if constexpr (std::is_same_v<T, QString>) {
                if (!raw.isEmpty())
                    *value = k.numberText ? platform::strText(platform::leadingNumber(raw))
                                          : TrimNulls(raw);
                // Tests the stored value, not raw: a name kept from an earlier load survives a
                // missing key, while a text that TrimNulls leaves empty gets the default.
                if (!k.emptyDefault.isEmpty() && value->isEmpty())
                    *value = k.emptyDefault;
            } else {
                // The number is converted before it is assigned, so an overflow leaves this value
                // as it was.
                if (!raw.isEmpty()) {
                    const double n = platform::leadingNumber(raw);
                    if constexpr (std::is_same_v<T, int16_t>)
                        *value = platform::toI16(n);
                    else
                        *value = platform::toU8(n);
                }
                // A 0 written in the file is replaced too: InHeight=0 ends as 576, but a missing
                // key with 480 already stored leaves 480.
                if (k.zeroDefault != 0 && *value == 0)
                    *value = k.zeroDefault;
            }
        },
        k.value);
}

} // namespace

void ReadLiveInputs()
{
    SettingsStore &s = store();
    // Either flag at exactly 1 opens inputs 2 to 4.
    const bool quillor = s.QuillorProEdition == 1 || s.QuillorEdition == 1;
    const platform::profile::Reader file(s.IniPath);
    try {
        for (const LiveKey &k : liveKeys(s)) {
            // Skipped keys get no defaults either, so InHeight2 stays at its stored value, 0 at
            // first, rather than 576.
            if (k.reach == Reach::QuillorOnly && !quillor)
                continue;
            readKey(k, file);
        }
    } catch (const platform::RuntimeError &e) {
        // Keys before the failing one keep their new values; those after it keep their old ones
        // and miss their defaults. An overflow at InHeight leaves an InWidth of 0 at 0, not 720.
        ShowMsg("Error when Loading Capture Device Details RTVC " + QString::number(e.number()));
    }
}
