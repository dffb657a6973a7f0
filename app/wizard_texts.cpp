// The wizard's own messages in English and German.
#include "app/wizard_texts.h"

#include "foundations/language_switch.h"
#include "foundations/settings.h"

namespace qel {
namespace {

// The English and the German text of one message.
struct TTextPair {
    const char* English;
    const char* German;
};

TTextPair TextPair(TWizardText Text)
{
    // Each enumerator has its case; a value outside the enumeration falls through to the pair of
    // empty texts below.
    switch (Text) {
    case TWizardText::NotACardFile:
        return {"This is not a file that can be read.", "Dies ist keine Datei, die gelesen werden kann."};
    case TWizardText::BufferFolderUnusable:
        return {"The buffer folder %s cannot hold the program's buffer files.",
                "Der Pufferordner %s kann die Pufferdateien des Programms nicht aufnehmen."};
    case TWizardText::BufferFolderInUse:
        return {"The program already runs in another session of this user: its buffer folder %s is in use.",
                "Das Programm läuft bereits in einer anderen Sitzung dieses Benutzers: sein Pufferordner %s ist "
                "belegt."};
    }
    return {"", ""};
}

} // namespace

std::string WizardText(TWizardText Text)
{
    const TTextPair pair = TextPair(Text);
    // Any language setting other than LANGUAGE_GERMAN gives the English text.
    return RegSettings.iRegLanguage == LANGUAGE_GERMAN ? pair.German : pair.English;
}

std::string WizardText(TWizardText Text, const std::string& Value)
{
    std::string text = WizardText(Text);
    // Only the first "%s" is replaced, and Value goes in as it stands, so a "%s" inside Value
    // stays; a text without "%s" is answered unchanged, as NotACardFile is.
    if (const std::size_t at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, Value);
    }
    return text;
}

} // namespace qel
