// Entry-field values and range texts: integer bounds in every number base,
// character, floating, date and time bounds, what each text reads back as,
// the typed accessors and their refusals.
#include "tests/widgets/pages/pgc_entry_field_fixture.h"

#include "widgets/pages/pgc_exceptions.h"

#include "platform/format_settings.h"
#include "platform/locale.h"
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace qel::test {
namespace {

// Gives the entry-field fixture one helper, FieldWithMask, so that each case can build a field
// whose mask and maximum length are set before its window is made again; the range and value texts
// below are then read and written under that mask.
class TEntryRangeTest : public TEntryFieldTest {
protected:
    // A field of the type whose window was made with the mask.
    TTestEntryField* FieldWithMask(std::uint8_t DataType, std::u16string_view Mask, std::uint16_t MaxLength = 15)
    {
        TTestEntryField* field = AddField(DataType);
        // The mask picks the number base of the texts, as the cases bear out: K reads and writes
        // hexadecimal, O octal, b binary, and X plain decimal.
        field->ChangePictureMask(Mask);
        field->SetMaxLength(MaxLength);
        // Mask and length are set first, so the window made again here is made with them;
        // HandleNeeded then makes sure the field has a handle before any text is written to it.
        field->RecreateWnd();
        field->HandleNeeded();
        return field;
    }
};

// What the text a bound reads back as gives when it is written again.
enum class TAgain { SameBound, OtherBound, Refused };

// One integer range text: the field type and mask it is written under, the text written as the
// high bound, what RangeHi reads back, and the integer bound it must give.
struct TRangeCase {
    const char* Name;
    std::uint8_t DataType;
    const char16_t* Mask;
    const char* Text;
    std::optional<std::string> ReadBack;   // nothing: the text is refused
    std::int64_t Bound = 0;                // the integer bound it gives
    // Says whether the read-back text, written again as the low bound, must give the same bound,
    // must be refused, or is not checked (OtherBound).
    TAgain Again = TAgain::SameBound;
};

TEST_F(TEntryRangeTest, IntegerRangeTextsInEveryNumberBase)
{
    // A worked case: "long beyond 32 bits" keeps 2147483648 as its 64-bit bound but reads back as
    // its low 32 bits, -2147483648. Written again, that text gives a different bound, so it is
    // marked OtherBound. Likewise -9999999999 narrows to -1410065407, and 3000000000 narrows to
    // 3000000000 - 4294967296 = -1294967296.
    const TRangeCase cases[] = {
        {"long minimum", EfLongInt, u"X", "-2147483648", "-2147483648", -2147483648LL},
        {"long maximum", EfLongInt, u"X", "2147483647", "2147483647", 2147483647},
        // A long integer takes a text beyond 32 bits as it is and shows its low 32 bits.
        {"long beyond 32 bits", EfLongInt, u"X", "2147483648", "-2147483648", 2147483648LL, TAgain::OtherBound},
        {"long far beyond", EfLongInt, u"X", "-9999999999", "-1410065407", -9999999999LL, TAgain::OtherBound},
        {"long hex beyond 32 bits", EfLongInt, u"KKKKKKKK", "1FFFFFFFF", "FFFFFFFF", 0x1FFFFFFFFLL,
         TAgain::OtherBound},
        {"byte 255", EfByte, u"X", "255", "255", 255},
        {"byte 256", EfByte, u"X", "256", std::nullopt},
        {"byte negative", EfByte, u"X", "-1", std::nullopt},
        {"short -128", EfShortInt, u"X", "-128", "-128", -128},
        {"short -129", EfShortInt, u"X", "-129", std::nullopt},
        {"word 65535", EfWord, u"X", " 65535 ", "65535", 65535},
        {"integer -32769", EfInteger, u"X", "-32769", std::nullopt},
        {"empty is zero", EfWord, u"X", "", "0", 0},
        {"not a number", EfWord, u"X", "12a", std::nullopt},
        {"hex", EfByte, u"KK", "1F", "1F", 31},
        {"hex with marker", EfByte, u"KK", "$1F", "1F", 31},
        {"hex beyond a byte", EfByte, u"KK", "1FF", std::nullopt},
        {"hex word", EfWord, u"KKKK", "ff", "00FF", 255},
        {"hex word sixteen bits", EfWord, u"KKKK", "FFFF", "FFFF", 65535},
        {"hex byte eight bits", EfByte, u"KK", "FF", "FF", 255},
        // Hexadecimal and octal digits are a plain value that the type's range
        // takes or refuses: no top bit is read as a sign.
        {"hex integer top", EfInteger, u"KKKK", "7FFF", "7FFF", 32767},
        {"hex integer sixteen bits", EfInteger, u"KKKK", "FFFF", std::nullopt},
        {"hex integer 8000", EfInteger, u"KKKK", "8000", std::nullopt},
        {"hex short eight bits", EfShortInt, u"KK", "FF", std::nullopt},
        {"hex short top", EfShortInt, u"KK", "7F", "7F", 127},
        {"hex long 32 bits", EfLongInt, u"KKKKKKKK", "FFFFFFFF", "FFFFFFFF", 0xFFFFFFFFLL},
        {"hex long with marker", EfLongInt, u"KKKKKKKK", "$B2D05E00", "B2D05E00", 3000000000LL},
        {"decimal long beyond the sign bit", EfLongInt, u"X", "3000000000", "-1294967296", 3000000000LL,
         TAgain::OtherBound},
        {"hex negative integer", EfInteger, u"KKKK", "-$1", "FFFF", -1, TAgain::Refused},
        {"hex negative long", EfLongInt, u"KKKKKKKK", "-$1", "FFFFFFFF", -1, TAgain::OtherBound},
        {"binary word", EfWord, u"bbbb", "101", "0000000000000101", 5},
        {"binary word sixteen ones", EfWord, u"b", "1111111111111111", "1111111111111111", 65535},
        {"binary integer sixteen ones", EfInteger, u"b", "1111111111111111", std::nullopt},
        {"binary integer fifteen ones", EfInteger, u"b", "111111111111111", "0111111111111111", 32767},
        {"binary short eight ones", EfShortInt, u"b", "11111111", std::nullopt},
        // Only a 32nd digit is a sign.
        {"binary long 32 ones", EfLongInt, u"b", "11111111111111111111111111111111",
         "11111111111111111111111111111111", -1},
        {"binary long 31 ones", EfLongInt, u"b", "1111111111111111111111111111111",
         "01111111111111111111111111111111", 2147483647},
        {"binary other digit", EfWord, u"b", "102", std::nullopt},
        {"binary beyond 32 bits", EfLongInt, u"b", "100000000000000000000000000000000", std::nullopt},
        {"octal", EfByte, u"OOO", "17", "0017", 15},
        {"octal refuses 8 and 9", EfByte, u"OOO", "19", std::nullopt},
        {"octal byte eight bits", EfByte, u"OOO", "377", "0377", 255},
        {"octal short eight bits", EfShortInt, u"OOO", "377", std::nullopt},
        {"octal short seven bits", EfShortInt, u"OOO", "177", "0177", 127},
        {"octal short pattern", EfShortInt, u"OOO", "7600", std::nullopt},
        {"octal word sixteen bits", EfWord, u"O", "177777", "00177777", 65535},
        {"octal integer sixteen bits", EfInteger, u"O", "177777", std::nullopt},
        {"octal long 32 bits", EfLongInt, u"O", "37777777777", "037777777777", 0xFFFFFFFFLL},
        {"octal beyond 32 bits", EfLongInt, u"O", "77777777777", std::nullopt},
        // Texts are read in binary, octal, hexadecimal order and written in
        // hexadecimal, octal, binary order.
        {"octal read before hex", EfWord, u"KO", "17", "000F", 15, TAgain::OtherBound},
        {"binary read before octal", EfByte, u"Ob", "101", "0005", 5, TAgain::OtherBound},
        {"binary refuses octal digits", EfByte, u"Ob", "17", std::nullopt},
        {"binary read before hex", EfWord, u"bK", "11", "0003", 3, TAgain::OtherBound},
    };
    // Each case gets a new field, so no bound is left over from an earlier case.
    for (const TRangeCase& c : cases) {
        TTestEntryField* field = FieldWithMask(c.DataType, c.Mask);
        // A refused text must throw EInvalidRangeValue and must leave the fresh field's high bound
        // as it was, which reads as 0.
        if (!c.ReadBack) {
            EXPECT_THROW(field->SetRangeHiText(c.Text), EInvalidRangeValue) << c.Name;
            EXPECT_EQ(BoundAs<std::int64_t>(field->RangeHiBound()), 0) << c.Name << ": the bound stays";
            continue;
        }
        field->SetRangeHiText(c.Text);
        EXPECT_EQ(field->RangeHi(), *c.ReadBack) << c.Name;
        EXPECT_EQ(BoundAs<std::int64_t>(field->RangeHiBound()), c.Bound) << c.Name;
        // The read-back text goes to the low bound, so the high bound checked above is not
        // disturbed. For "hex with marker", "$1F" reads back as "1F", and "1F" again gives 31.
        if (c.Again == TAgain::SameBound) {
            field->SetRangeLoText(field->RangeHi());
            EXPECT_EQ(BoundAs<std::int64_t>(field->RangeLoBound()), c.Bound)
                << c.Name << ": the text read back gives the same bound";
        } else if (c.Again == TAgain::Refused) {
            EXPECT_THROW(field->SetRangeLoText(field->RangeHi()), EInvalidRangeValue)
                << c.Name << ": the text read back lies outside the type";
        }
    }
}

// Character bounds: each text is written, read back, and written once more, and the second write
// must give the same character as the first.
TEST_F(TEntryRangeTest, CharacterRangeTexts)
{
    // These pairs are text and read-back. An empty text, a blank, a lone # and an unreadable #ab
    // all read back as #32. #65 becomes A. Printable characters show as themselves. The #
    // character itself and a tab keep the # form. Only the first character of "xyz" is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"", "#32"},   {" ", "#32"}, {"#65", "A"},  {"#ab", "#32"}, {"Q", "Q"},
        {"#", "#32"}, {"#35", "#35"}, {"#9", "#9"}, {"xyz", "x"},
    };
    TTestEntryField* field = AddField(EfChar);
    for (const auto& [text, readBack] : cases) {
        field->SetRangeHiText(text);
        EXPECT_EQ(field->RangeHi(), readBack) << text;
        const char16_t bound = BoundAs<char16_t>(field->RangeHiBound());
        field->SetRangeHiText(field->RangeHi());
        EXPECT_EQ(BoundAs<char16_t>(field->RangeHiBound()), bound) << text << ": reads back to the same character";
    }
}

TEST_F(TEntryRangeTest, FloatingRangeTexts)
{
    // A maximum length of 5 leaves no room for 123456.5 in fixed form, so it reads back in
    // exponent form. Writing that text again must give the same text.
    TTestEntryField* narrow = FieldWithMask(EfDouble, u"X", 5);
    narrow->SetRangeHiText("123456.5");
    EXPECT_EQ(narrow->RangeHi(), "1.2E+5") << "too long for fixed form";
    narrow->SetRangeHiText(narrow->RangeHi());
    EXPECT_EQ(narrow->RangeHi(), "1.2E+5");

    // A mask ending in E writes the bound in exponent form even for 1.
    TTestEntryField* scientific = FieldWithMask(EfDouble, u"9.99E");
    scientific->SetRangeHiText("1");
    EXPECT_EQ(scientific->RangeHi(), "1E+0") << "the exponent keeps a digit";
    scientific->SetRangeLoText(scientific->RangeHi());
    // The double field's bound is held as an extended value and is read here through
    // Ext80AsDouble.
    EXPECT_DOUBLE_EQ(Ext80AsDouble(scientific->RangeLoBound().rtExt), 1.0);

    // An EfReal bound is read directly as a double, while the other floating types are read
    // through Ext80AsDouble, as at 699.
    TTestEntryField* real = FieldWithMask(EfReal, u"X");
    real->SetRangeHiText("2.5e3");
    EXPECT_DOUBLE_EQ(BoundAs<double>(real->RangeHiBound()), 2500.0);
    // The refused texts are: a trailing letter, a bare exponent mark, an exponent out of range,
    // nan, inf, and a doubled sign.
    for (const char* refused : {"1.5x", "e", "1e999", "nan", "inf", "--1"}) {
        EXPECT_THROW(real->SetRangeHiText(refused), EInvalidRangeValue) << refused;
    }
    // 3.5e38 lies above the largest finite IEEE single, about 3.4e38, so the single field refuses
    // it.
    TTestEntryField* single = FieldWithMask(EfSingle, u"X");
    EXPECT_THROW(single->SetRangeHiText("3.5e38"), EInvalidRangeValue);
    TTestEntryField* comp = FieldWithMask(EfComp, u"X");
    EXPECT_THROW(comp->SetRangeLoText("-9.3e18"), EInvalidRangeValue);
}

// A floating range text is read with a point as its decimal separator on
// every floating type, whatever the field's decimal character; the bound is
// written with the field's decimal character.
TEST_F(TEntryRangeTest, FloatingRangeTextsAreReadWithAPoint)
{
    // A support whose decimal character is a comma. The cases show that range texts must still use
    // a point and that bounds read back with the comma.
    TPgcIntlSup comma;
    comma.DecimalChar = u',';
    struct TCase {
        const char* Text;
        std::optional<double> Bound;   // nothing: the text is refused
        const char* ReadBack;
    };
    // Texts with a comma as the separator are refused. With a point they are taken, so 2.5e1 gives
    // 25 and reads back as "25".
    const TCase cases[] = {
        {"1.5", 1.5, "1,5"},       {"-2.25", -2.25, "-2,25"}, {"2.5e1", 25.0, "25"},
        {"1,5", std::nullopt, ""}, {"-2,25", std::nullopt, ""}, {"1,5e1", std::nullopt, ""},
    };
    for (std::uint8_t type : {EfReal, EfExtended, EfDouble, EfSingle, EfComp}) {
        TTestEntryField* field = FieldWithMask(type, u"999.99");
        field->SetIntlSupport(&comma);
        for (const TCase& c : cases) {
            // The high bound is first set to 7.5, so that after the refused write the test can
            // check it still reads "7,5".
            if (!c.Bound) {
                field->SetRangeHiText("7.5");
                EXPECT_THROW(field->SetRangeHiText(c.Text), EInvalidRangeValue) << int(type) << " " << c.Text;
                EXPECT_EQ(field->RangeHi(), "7,5") << int(type) << " " << c.Text << ": the bound stays";
                continue;
            }
            field->SetRangeHiText(c.Text);
            // EfReal keeps its bound as a double; every other type in this loop keeps an extended
            // value.
            const double bound =
                type == EfReal ? BoundAs<double>(field->RangeHiBound()) : Ext80AsDouble(field->RangeHiBound().rtExt);
            EXPECT_DOUBLE_EQ(bound, *c.Bound) << int(type) << " " << c.Text;
            EXPECT_EQ(field->RangeHi(), c.ReadBack) << int(type) << " " << c.Text;
        }
        // Setting the support back to nullptr means the field no longer points to the local comma
        // support once the loop is done.
        field->SetIntlSupport(nullptr);
    }
}

TEST_F(TEntryRangeTest, DateAndTimeRangeTextsFollowTheDefaultPictures)
{
    TTestEntryField* date = AddField(EfDate);
    // The field's date range text must follow this default date picture, which carries dd, mm and
    // yyyy.
    const std::u16string picture = DefaultIntlSup->InternationalDate(true);
    std::u16string text = picture;
    // The lambda replaces the first run of the given letters with digits. An ASSERT_NE inside it
    // ends only the lambda, not the test, so a missing run adds a failure and the test goes on.
    const auto fill = [&](std::u16string_view Letters, std::u16string_view Digits) {
        const std::size_t at = text.find(Letters);
        ASSERT_NE(at, std::u16string::npos);
        text.replace(at, Letters.size(), Digits);
    };
    fill(u"dd", u"24");
    fill(u"mm", u"12");
    fill(u"yyyy", u"2025");
    date->SetRangeHiText(plat::Utf16ToUtf8(text));
    // The day number is compared with DateToDayNumber of the same date, and the text must read
    // back exactly as it was written.
    EXPECT_EQ(BoundAs<std::int32_t>(date->RangeHiBound()), DateToDayNumber(24, 12, 2025, 0));
    EXPECT_EQ(date->RangeHi(), plat::Utf16ToUtf8(text));
    // Dropping the last two characters gives a shorter text, which the field must refuse as a low
    // bound.
    const std::string twoDigitYear = plat::Utf16ToUtf8(text.substr(0, text.size() - 2));
    EXPECT_THROW(date->SetRangeLoText(twoDigitYear), EInvalidRangeValue);
    // The low bound is first reset to an empty record, then set to a record whose date is -1,
    // which must read back as an empty text.
    date->SetRangeLo(TRangeType{});
    TRangeType none;
    none.rtDate = -1;
    date->SetRangeLo(none);
    EXPECT_EQ(date->RangeLo(), "") << "no date reads as empty";

    TTestEntryField* time = AddField(EfTime);
    // The time picture from InternationalTime(false) gets 13 for hh and 45 for mm.
    std::u16string timeText = DefaultIntlSup->InternationalTime(false);
    timeText.replace(timeText.find(u"hh"), 2, u"13");
    timeText.replace(timeText.find(u"mm"), 2, u"45");
    time->SetRangeHiText(plat::Utf16ToUtf8(timeText));
    // The bound is counted in seconds from midnight: 13 * 3600 + 45 * 60 = 49500.
    EXPECT_EQ(BoundAs<std::int32_t>(time->RangeHiBound()), 13 * 3600 + 45 * 60);
    EXPECT_EQ(time->RangeHi(), plat::Utf16ToUtf8(timeText));
}

// Bound records written through their narrow member must read back at full width by the field's
// type: the integer -7 keeps its sign, and the word 65000 stays positive.
TEST_F(TEntryRangeTest, BoundRecordsAreWidenedByDataType)
{
    TTestEntryField* integer = AddField(EfInteger);
    TRangeType value;
    value.rtInt = -7;
    integer->SetRangeLo(value);
    EXPECT_EQ(BoundAs<std::int64_t>(integer->RangeLoBound()), -7);
    TTestEntryField* word = AddField(EfWord);
    value.rtWord = 65000;
    word->SetRangeHi(value);
    EXPECT_EQ(BoundAs<std::int64_t>(word->RangeHiBound()), 65000);
    TTestEntryField* single = AddField(EfSingle);
    TRangeType singleValue;
    singleValue.rtSgl = 1.5f;
    single->SetRangeHi(singleValue);
    // The single 1.5 is widened into the extended member of the bound and read from there.
    EXPECT_DOUBLE_EQ(Ext80AsDouble(single->RangeHiBound().rtExt), 1.5);
}

TEST_F(TEntryRangeTest, IntegerValuesRoundTripAndRefuseValuesOutsideTheirType)
{
    TTestEntryField* longField = AddField(EfLongInt);
    longField->SetAsString("-2147483648");
    // It is written as -2147483647 - 1 because the literal 2147483648 does not fit in int, so
    // -2147483648 written directly would not be an int.
    EXPECT_EQ(longField->AsInteger(), -2147483647 - 1);
    EXPECT_EQ(longField->AsString(), "-2147483648");
    TTestEntryField* word = AddField(EfWord);
    word->SetAsInteger(65535);
    EXPECT_EQ(word->AsInteger(), 65535);
    // The two writes fail differently: SetAsInteger refuses with EInvalidRangeValue, while
    // SetAsString refuses both an out-of-range text and a non-number with EEntryFieldError.
    EXPECT_THROW(word->SetAsInteger(70000), EInvalidRangeValue);
    EXPECT_EQ(word->AsInteger(), 65535) << "the value stays";
    EXPECT_THROW(word->SetAsString("70000"), EEntryFieldError);
    EXPECT_THROW(word->SetAsString("abc"), EEntryFieldError);
    TTestEntryField* shortInt = AddField(EfShortInt);
    EXPECT_THROW(shortInt->SetAsInteger(-129), EInvalidRangeValue);
    shortInt->SetAsInteger(-128);
    EXPECT_EQ(shortInt->AsInteger(), -128);
    EXPECT_DOUBLE_EQ(shortInt->AsFloat(), -128.0);
}

struct TIntegerTextCase {
    const char* Name;
    std::uint8_t DataType;
    const char16_t* Mask;
    const char* Text;
    std::optional<std::string> Shown;   // nothing: refused
};

// An integer text written through AsString is read as a range text is: the
// plain value of its digits, refused outside the type, a long integer's
// narrowed to its low 32 bits.
TEST_F(TEntryRangeTest, IntegerTextsWrittenInEveryNumberBase)
{
    // Worked cases: -$80 is -128, which a short holds and shows as 80. 1B2D05E00 on a long keeps
    // its low 32 bits, B2D05E00. 4294967295 narrows to -1.
    const TIntegerTextCase cases[] = {
        {"hex word", EfWord, u"KKKK", "FFFF", "FFFF"},
        {"hex byte", EfByte, u"KK", "FF", "FF"},
        {"hex byte beyond", EfByte, u"KK", "100", std::nullopt},
        {"hex integer top", EfInteger, u"KKKK", "7FFF", "7FFF"},
        {"hex integer sixteen bits", EfInteger, u"KKKK", "FFFF", std::nullopt},
        {"hex short eight bits", EfShortInt, u"KK", "FF", std::nullopt},
        {"hex negative short", EfShortInt, u"KK", "-$80", "80"},
        {"hex long 32 bits", EfLongInt, u"KKKKKKKK", "FFFFFFFF", "FFFFFFFF"},
        {"hex long with marker", EfLongInt, u"KKKKKKKK", "$B2D05E00", "B2D05E00"},
        {"hex long beyond 32 bits", EfLongInt, u"KKKKKKKK", "1B2D05E00", "B2D05E00"},
        {"decimal long 32 bits", EfLongInt, u"X", "4294967295", "-1"},
        {"decimal long beyond the sign bit", EfLongInt, u"X", "3000000000", "-1294967296"},
        {"binary word sixteen ones", EfWord, u"b", "1111111111111111", "1111111111111111"},
        {"binary integer sixteen ones", EfInteger, u"b", "1111111111111111", std::nullopt},
        {"binary long 32 ones", EfLongInt, u"b", "11111111111111111111111111111111",
         "11111111111111111111111111111111"},
        {"octal word sixteen bits", EfWord, u"O", "177777", "00177777"},
        {"octal integer sixteen bits", EfInteger, u"O", "177777", std::nullopt},
        {"octal short eight bits", EfShortInt, u"OOO", "377", std::nullopt},
        {"octal long 32 bits", EfLongInt, u"O", "37777777777", "037777777777"},
    };
    for (const TIntegerTextCase& c : cases) {
        // A maximum length of 40 leaves room for the 32-digit binary texts.
        TTestEntryField* field = FieldWithMask(c.DataType, c.Mask, 40);
        // The field starts at 1, so a refused write can be seen to leave that value.
        field->SetAsString("1");
        const std::string before = field->AsString();
        if (!c.Shown) {
            EXPECT_THROW(field->SetAsString(c.Text), EEntryFieldError) << c.Name;
            EXPECT_EQ(field->AsString(), before) << c.Name << ": the value stays";
            continue;
        }
        field->SetAsString(c.Text);
        EXPECT_EQ(field->AsString(), *c.Shown) << c.Name;
    }
}

struct TInitialCase {
    const char* Name;
    std::uint8_t DataType;
    const char16_t* Mask;
    const char* Low;
    const char* High;
    const char* Shown;
};

// The initial value is 0 when the bounds read from their texts hold it,
// else the low bound: a hexadecimal or octal bound with its top bit set
// lies above 0.
TEST_F(TEntryRangeTest, TheInitialValueComesFromTheBoundsTheTextsGive)
{
    // Worked cases: $80000000 as a plain value is 2147483648, above 0, so the range does not hold
    // 0 and the initial value is the low bound, shown as 80000000. In binary, a 32nd digit is a
    // sign, so the low bound there is negative, the range holds 0, and the field shows all zeros.
    const TInitialCase cases[] = {
        {"hex long above the sign bit", EfLongInt, u"KKKKKKKK", "$80000000", "7FFFFFFF", "80000000"},
        {"hex long 32 bits", EfLongInt, u"KKKKKKKK", "FFFFFFFF", "FFFFFFFF", "FFFFFFFF"},
        {"hex long holding 0", EfLongInt, u"KKKKKKKK", "0", "FFFFFFFF", "00000000"},
        {"hex long negative", EfLongInt, u"KKKKKKKK", "-$10", "$10", "00000000"},
        {"decimal long above the sign bit", EfLongInt, u"X", "2147483648", "4294967295", "-2147483648"},
        {"octal long above the sign bit", EfLongInt, u"O", "20000000000", "17777777777", "020000000000"},
        {"binary long 32 digits are signed", EfLongInt, u"b", "10000000000000000000000000000000",
         "1111111111111111111111111111111", "00000000000000000000000000000000"},
        {"hex word above the sign bit", EfWord, u"KKKK", "8000", "FFFF", "8000"},
        {"hex integer", EfInteger, u"KKKK", "-$5", "7FFF", "0000"},
        {"hex byte", EfByte, u"KK", "80", "FF", "80"},
    };
    for (const TInitialCase& c : cases) {
        TTestEntryField* field = FieldWithMask(c.DataType, c.Mask, 40);
        // The low bound is set before the high bound, and SetInitialValue must come after both so
        // that it sees the final range.
        field->SetRangeLoText(c.Low);
        field->SetRangeHiText(c.High);
        field->SetInitialValue();
        EXPECT_EQ(field->AsString(), c.Shown) << c.Name;
    }
}

// Each typed accessor checks the field's data type, and reading or writing through the wrong kind
// throws EInvalidDataType.
TEST_F(TEntryRangeTest, AccessorsOfAnotherDataTypeRaise)
{
    TTestEntryField* date = AddField(EfDate);
    EXPECT_THROW(date->AsInteger(), EInvalidDataType);
    EXPECT_THROW(date->SetAsBoolean(true), EInvalidDataType);
    EXPECT_THROW(date->AsCents(), EInvalidDataType);
    TTestEntryField* text = AddField(EfString);
    EXPECT_THROW(text->AsPgcDate(), EInvalidDataType);
    EXPECT_THROW(text->SetAsFloat(1.0), EInvalidDataType);
}

TEST_F(TEntryRangeTest, AReadWhoseValidationFailsAnswersTheErrorValue)
{
    TTestEntryField* date = AddField(EfDate);
    // Without validation the stored day number reads back as it was; once OnUserValidation sets an
    // error, the same read answers -1 and LastError holds that error.
    date->SetAsPgcDate(5000);
    EXPECT_EQ(date->AsPgcDate(), 5000);
    date->OnUserValidation = [&](plat::TObject*, std::uint16_t& Error) { Error = epeInvalidDate; };
    EXPECT_EQ(date->AsPgcDate(), -1);
    EXPECT_EQ(date->LastError(), epeInvalidDate);
    TTestEntryField* word = AddField(EfWord);
    // 99999 lies above a word's 65535, so the read answers 0 and records epeInvalidValue.
    word->TypeIn(u"99999");
    EXPECT_EQ(word->AsInteger(), 0);
    EXPECT_EQ(word->LastError(), epeInvalidValue);
}

// A date written through AsDateTime keeps the day of the date-time (a
// time field its time of day), midnight and 1899-12-30 included; only the
// day number of 1899-12-29 stands for no date.
TEST_F(TEntryRangeTest, DateTimeWritesFollowTheTable)
{
    const std::int32_t dayOfZero = DateToDayNumber(30, 12, 1899, 0);
    const std::int32_t dayBeforeZero = DateToDayNumber(29, 12, 1899, 0);
    // The day number of 1899-12-29 must equal that of the date-time -1.0; this is the value that
    // stands for no date.
    ASSERT_EQ(dayBeforeZero, DateTimeToDayNumber(-1.0));
    struct TCase {
        const char* Name;
        std::uint8_t DataType;
        plat::TDateTime Written;
        std::int32_t Stored;
    };
    // Worked cases: 45000.5 is half a day past midnight, giving 12 * 3600 = 43200 seconds.
    // 13:07:09.900 stores 47229, because the 900 milliseconds are dropped rather than rounded.
    const TCase cases[] = {
        {"date of 0.0 is 1899-12-30", EfDate, 0.0, dayOfZero},
        {"date of -1.0 is no date", EfDate, -1.0, -1},
        {"date of -1.5 is no date", EfDate, -1.5, -1},
        {"date keeps the day only", EfDate, plat::EncodeDate(2024, 3, 1) + 0.25, DateToDayNumber(1, 3, 2024, 0)},
        {"time of 0.0 is midnight", EfTime, 0.0, 0},
        {"time of a whole day is midnight", EfTime, 45000.0, 0},
        {"time keeps the time of day", EfTime, 45000.5, 12 * 3600},
        {"time drops milliseconds", EfTime, plat::EncodeTime(13, 7, 9, 900), 13 * 3600 + 7 * 60 + 9},
    };
    for (const TCase& c : cases) {
        TTestEntryField* field = AddField(c.DataType);
        field->SetAsDateTime(c.Written);
        std::int32_t stored = 0;
        // GetValue must answer 0 here for the stored value to be compared.
        ASSERT_EQ(field->GetValue(&stored), 0) << c.Name;
        EXPECT_EQ(stored, c.Stored) << c.Name;
    }
    // A field left at its initial value holds no date (or no time), and AsDateTime must read that
    // as 0.0.
    TTestEntryField* empty = AddField(EfDate);
    empty->SetInitialValue();
    EXPECT_EQ(empty->AsDateTime(), 0.0) << "no date reads as 0";
    TTestEntryField* noTime = AddField(EfTime);
    noTime->SetInitialValue();
    EXPECT_EQ(noTime->AsDateTime(), 0.0) << "no time reads as 0";
}

// The date-time range texts of a field under its own international
// support: the date picture with the century, a space and the time
// picture, month first or day first.
TEST_F(TEntryRangeTest, DateTimeRangeTextsInMonthFirstAndDayFirstPictures)
{
    struct TCase {
        const char* Locale;
        const char* ShortDate;
        const char* Separator;
        const char* Text;
    };
    const TCase cases[] = {
        {"en_US", "MM/dd/yy", "/", "03/05/2024 13:07"},
        {"de_DE", "dd.MM.yyyy", ".", "05.03.2024 13:07"},
    };
    // Both locales must read their text as this same moment: 5 March 2024 at 13:07.
    const plat::TDateTime moment = plat::EncodeDate(2024, 3, 5) + plat::EncodeTime(13, 7, 0, 0);
    for (const TCase& c : cases) {
        plat::TLocaleInfo info = plat::LocaleInfoFromName(c.Locale);
        info.ShortDateFormat = c.ShortDate;
        info.DateSeparator = c.Separator;
        info.TimeSeparator = ":";
        info.TimeLeadingZero = true;
        info.LongTimeFormat = "HH:mm:ss";
        // The locale's date and time fields are fixed first, so that both cases differ only in
        // date order and separator.
        const plat::TFixedLocaleProvider provider(info);
        std::unique_ptr<TPgcIntlSup> intl;
        {
            const plat::TScopedLocaleProvider scope(provider);
            intl = std::make_unique<TPgcIntlSup>();
        }
        TTestEntryField* field = AddField(EfDateTime);
        field->SetIntlSupport(intl.get());
        field->SetRangeHiText(c.Text);
        EXPECT_DOUBLE_EQ(BoundAs<double>(field->RangeHiBound()), moment) << c.Locale;
        EXPECT_EQ(field->RangeHi(), c.Text) << c.Locale;
        // An extra trailing digit makes the time part too long, so the text must be refused.
        EXPECT_THROW(field->SetRangeLoText(std::string(c.Text) + "0"), EInvalidRangeValue) << c.Locale;
        field->SetIntlSupport(nullptr);
    }
}

TEST_F(TEntryRangeTest, BooleanTextsAndCents)
{
    TTestEntryField* yesNo = AddField(EfYesNo);
    // "yes" sets true, and an empty text sets false.
    yesNo->SetAsString("yes");
    EXPECT_TRUE(yesNo->AsBoolean());
    EXPECT_TRUE(std::get<bool>(yesNo->AsVariant()));
    yesNo->SetAsString("");
    EXPECT_FALSE(yesNo->AsBoolean());
    yesNo->SetAsString("true");
    EXPECT_TRUE(yesNo->AsBoolean()) << "the true character counts too";
    TTestEntryField* money = AddField(EfDouble);
    money->SetAsCents(1234);
    EXPECT_DOUBLE_EQ(money->AsFloat(), 12.34);
    EXPECT_EQ(money->AsCents(), 1234);
    money->SetAsFloat(0.125);
    // 0.125 is 12.5 cents, and the result is 12.
    EXPECT_EQ(money->AsCents(), 12) << "a tie rounds to the even cent";
    money->SetAsVariant(TEfVariant{2.5});
    EXPECT_DOUBLE_EQ(money->AsFloat(), 2.5);
    // A string variant on a double field is written through its text, so "7.25" becomes 7.25.
    money->SetAsVariant(TEfVariant{std::string("7.25")});
    EXPECT_DOUBLE_EQ(money->AsFloat(), 7.25);
}

// A variant goes to the typed writer of its kind on a field of that kind;
// on any other field its text goes through AsString, a date as the
// date-time text and a number as the run-time's number text. Refused texts
// leave the value as it was.
TEST_F(TEntryRangeTest, VariantWritesByTheVariantsKind)
{
    // These settings fix the texts that date and number variants turn into on a string field, such
    // as "2024-03-05 13:07" and "0.125".
    const plat::TScopedFormatSettings keep;
    plat::FormatSettings().ShortDateFormat = "yyyy-MM-dd";
    plat::FormatSettings().DateSeparator = '-';
    plat::FormatSettings().LongTimeFormat = "HH:mm";
    plat::FormatSettings().DecimalSeparator = '.';
    const TEfVariantDate moment{plat::EncodeDate(2024, 3, 5) + plat::EncodeTime(13, 7, 0, 0)};
    struct TCase {
        const char* Name;
        std::uint8_t DataType;
        TEfVariant Written;
        std::optional<TEfVariant> ReadBack;   // nothing: refused with "Value is not valid for this field type"
    };
    const TCase cases[] = {
        {"integer on an integer field", EfInteger, std::int32_t{1234}, std::int32_t{1234}},
        {"integer on a string field", EfString, std::int32_t{-7}, std::string("-7")},
        {"floating on a double field", EfDouble, 2.5, 2.5},
        {"floating on a string field", EfString, 0.125, std::string("0.125")},
        {"floating on a long field", EfLongInt, 2.5, std::nullopt},
        {"date on a date field", EfDate, moment, DateToDayNumber(5, 3, 2024, 0)},
        {"date on a string field", EfString, moment, std::string("2024-03-05 13:07")},
        {"date on a double field", EfDouble, moment, std::nullopt},
        {"Boolean on a Boolean field", EfBoolean, true, true},
        {"Boolean on a string field", EfString, false, std::string("False")},
        {"string on a long field", EfLongInt, std::string("17"), std::int32_t{17}},
        {"string on a string field", EfString, std::string("abc"), std::string("abc")},
    };
    // A date field is compared by its day number from AsPgcDate, which is what the date case
    // expects; every other field is compared through AsVariant.
    const auto readBack = [](TTestEntryField* Field) -> TEfVariant {
        return Field->DataType() == EfDate ? TEfVariant{Field->AsPgcDate()} : Field->AsVariant();
    };
    for (const TCase& c : cases) {
        TTestEntryField* field = FieldWithMask(c.DataType, u"X", 30);
        const TEfVariant before = readBack(field);
        // A refused write must throw EEntryFieldError with exactly this message, must leave the
        // value read before it, and must not be taken silently, which would hit ADD_FAILURE.
        if (!c.ReadBack) {
            try {
                field->SetAsVariant(c.Written);
                ADD_FAILURE() << c.Name << ": taken";
            } catch (const EEntryFieldError& error) {
                EXPECT_STREQ(error.what(), "Value is not valid for this field type") << c.Name;
            }
            EXPECT_EQ(readBack(field), before) << c.Name << ": the value stays";
            continue;
        }
        field->SetAsVariant(c.Written);
        EXPECT_EQ(readBack(field), *c.ReadBack) << c.Name;
    }
    TTestEntryField* kept = AddField(EfString);
    kept->SetAsString("kept");
    // An empty variant must leave the string field's text as it was.
    kept->SetAsVariant(TEfVariant{});
    EXPECT_EQ(kept->AsString(), "kept") << "a variant of no other kind changes nothing";
}

TEST_F(TEntryRangeTest, TheInitialValueComesFromTheRange)
{
    // The range -5..5 holds 0, so the field starts at 0; the range 10..20 does not, so that field
    // starts at its low bound.
    TTestEntryField* inRange = AddField(EfLongInt);
    inRange->SetRangeLoText("-5");
    inRange->SetRangeHiText("5");
    inRange->SetInitialValue();
    EXPECT_EQ(inRange->AsInteger(), 0);
    TTestEntryField* above = AddField(EfLongInt);
    above->SetRangeLoText("10");
    above->SetRangeHiText("20");
    above->SetInitialValue();
    EXPECT_EQ(above->AsInteger(), 10);
    // 10 + 15 = 25 lies past the high bound 20, and the value comes back to 10.
    above->IncreaseValue(true, 15);
    EXPECT_EQ(above->AsInteger(), 10) << "25 wraps to the low bound";
    // With its first argument false, a step below the low bound leaves the value at 10.
    above->DecreaseValue(false, 1);
    EXPECT_EQ(above->AsInteger(), 10) << "held at the low bound";
}

TEST_F(TEntryRangeTest, ADataTypeCodeOutsideTheTableIsRefused)
{
    // Data type code 20 lies outside the table: the field is built without an owner, both value
    // transfers must throw EPgcException, and its data size must be 0.
    TTestEntryField field(nullptr, 20);
    // A zeroed 16-byte buffer is enough room for any value the calls might try to move.
    std::uint8_t value[16] = {};
    EXPECT_THROW(field.GetValue(value), EPgcException);
    EXPECT_THROW(field.SetValue(value), EPgcException);
    EXPECT_EQ(field.DataSize(), 0);
}

TEST_F(TEntryRangeTest, AChangedMaskKeepsTheValue)
{
    TTestEntryField* field = AddField(EfString);
    field->SetAsString("kept");
    // Changing the mask replaces the mask but must keep the value that was already written.
    field->ChangePictureMask(u"XXXXXX");
    EXPECT_EQ(field->PictureMask(), u"XXXXXX");
    EXPECT_EQ(field->AsString(), "kept");
    // An empty mask must leave the previous mask in place.
    field->ChangePictureMask(u"");
    EXPECT_EQ(field->PictureMask(), u"XXXXXX") << "an empty mask is ignored";
}

} // namespace
} // namespace qel::test
