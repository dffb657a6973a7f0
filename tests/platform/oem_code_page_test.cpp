// Text passed through the OEM code page (437): what it holds stays, every
// other character becomes one "?".
#include "platform/oem_code_page.h"

#include <gtest/gtest.h>

namespace {

// Each case passes Given through ThroughOemCodePage and expects Kept back. A surrogate pair counts
// as one character, so the emoji becomes a single "?", while each unpaired surrogate gets its own
// "?".
TEST(OemCodePage, KeepsWhatCodePage437HoldsAndReplacesTheRest)
{
    struct TCase {
        const char* Label;
        std::u16string Given;
        std::u16string Kept;
    };
    const TCase cases[] = {
        {"ASCII with controls", u"QEL 629\r\n\t~", u"QEL 629\r\n\t~"},
        {"letters it holds", u"\u00E4\u00E9\u00C4\u00DF\u00FF\u00D1", u"\u00E4\u00E9\u00C4\u00DF\u00FF\u00D1"},
        {"Latin-1 letters it lacks", u"\u00C0\u00E3\u00D8", u"???"},
        {"euro sign", u"5 \u20AC", u"5 ?"},
        {"Greek capital Omega, not the ohm sign", u"\u03A9\u2126", u"\u03A9?"},
        {"micro sign, not Greek small mu", u"\u00B5\u03BC", u"\u00B5?"},
        {"signs and box drawing", u"\u00B0\u00B1\u00B2\u2248\u256C\u2591\u25A0\u00A0",
         u"\u00B0\u00B1\u00B2\u2248\u256C\u2591\u25A0\u00A0"},
        {"peseta and function signs", u"\u20A7\u0192", u"\u20A7\u0192"},
        {"a pair is one character", u"a\U0001F600b", u"a?b"},
        {"lone surrogates", std::u16string{u'x', 0xD83D, u'y', 0xDE00}, u"x?y?"},
        {"CJK", u"\u6E29\u5EA6", u"??"},
        {"nothing", u"", u""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(plat::ThroughOemCodePage(c.Given), c.Kept) << c.Label;
    }
}

// Every character of the upper half stays, and only 128 of them do.
TEST(OemCodePage, TheUpperHalfHoldsOneHundredAndTwentyEightCharacters)
{
    int kept = 0;
    // Tries every UTF-16 unit from 0x80 up to the start of the surrogate range, one character at a
    // time. Surrogates are skipped because alone they are not characters.
    for (char16_t c = 0x80; c < 0xD800; ++c) {
        kept += plat::ThroughOemCodePage(std::u16string(1, c)) == std::u16string(1, c) ? 1 : 0;
    }
    // The loop ends when c wraps from 0xFFFF to 0, so it covers 0xE000 through 0xFFFF.
    for (char16_t c = 0xE000; c != 0; ++c) {
        kept += plat::ThroughOemCodePage(std::u16string(1, c)) == std::u16string(1, c) ? 1 : 0;
    }
    // The ASCII units below 0x80 are not counted here, so only the 128 upper-half units may come
    // back unchanged.
    EXPECT_EQ(kept, 128);
}

} // namespace
