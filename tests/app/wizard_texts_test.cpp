// The wizard's own messages follow the language the start-up chose.
#include "app/wizard_texts.h"

#include "foundations/language_switch.h"
#include "foundations/settings.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(WizardTexts, FollowTheChosenLanguage)
{
    // Each case pairs a language with the texts that language must give for the same folder.
    const struct {
        std::int32_t Language;
        const char* Expected;
        const char* InUse;
    } cases[] = {
        {LANGUAGE_ENGLISH, "The buffer folder /d/QEL/temp/x/ cannot hold the program's buffer files.",
         "The program already runs in another session of this user: its buffer folder /d/QEL/temp/x/ is in use."},
        {LANGUAGE_GERMAN, "Der Pufferordner /d/QEL/temp/x/ kann die Pufferdateien des Programms nicht aufnehmen.",
         "Das Programm läuft bereits in einer anderen Sitzung dieses Benutzers: sein Pufferordner /d/QEL/temp/x/ "
         "ist belegt."},
    };
    // The global language is saved here and restored after the loop, because failed EXPECTs do not
    // leave the test early and other tests read the same setting.
    const std::int32_t kept = RegSettings.iRegLanguage;
    for (const auto& c : cases) {
        RegSettings.iRegLanguage = c.Language;
        // The folder text goes into both languages unchanged; the not-a-card-file text takes no
        // argument and depends only on the language.
        EXPECT_EQ(WizardText(TWizardText::BufferFolderUnusable, "/d/QEL/temp/x/"), c.Expected);
        EXPECT_EQ(WizardText(TWizardText::BufferFolderInUse, "/d/QEL/temp/x/"), c.InUse);
        EXPECT_EQ(WizardText(TWizardText::NotACardFile), c.Language == LANGUAGE_GERMAN
                                                             ? "Dies ist keine Datei, die gelesen werden kann."
                                                             : "This is not a file that can be read.");
    }
    RegSettings.iRegLanguage = kept;
}

} // namespace
} // namespace qel
