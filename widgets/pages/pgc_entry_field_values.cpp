// The entry field's values: the transfer protocol around the field classes'
// conversions, the typed accessors, the range bounds as records, the epoch,
// validation and the error report.
#include "widgets/pages/pgc_base_entry_field.h"

#include "widgets/pages/pgc_control_messages.h"
#include "widgets/pages/pgc_exceptions.h"
#include "widgets/pages/pgc_messages.h"
#include "widgets/pages/pgc_strings.h"

#include "platform/controls/window_messages.h"
#include "platform/date_time_format.h"
#include "platform/text_encoding.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace qel {

namespace {

// Message number of the text raised when the data type is beyond EfLastDataType during a value
// transfer.
constexpr std::uint16_t kMsgParameterInvalid = 30188;
// Message number of the text raised when typed text cannot be converted to the field's data type.
constexpr std::uint16_t kMsgInvalidForType = 30180;
constexpr std::uint16_t kMsgFirstError = 30179;   // the text of error 256
// Message number of the generic entry-error text that ErrorTextOf uses for codes outside the
// numbered range and below the user codes.
constexpr std::uint16_t kMsgEntryError = 30278;
// Passed as the selection end, with start 0, when a written value selects the field's text.
constexpr std::uint16_t kEndOfText = 255;

// A value of any data type but a string, laid out as the data-type table says.
union TValueBuffer {
    // Every member starts at offset 0, so a caller can pass the buffer's address for any type. The
    // 16 bytes also take the raw 10-byte copy that NarrowAndSetValue makes for types it does not
    // convert.
    std::uint8_t Bytes[16];
    bool Boolean;
    char16_t Char;
    std::int32_t Long;
    std::uint16_t Word;
    std::int16_t Integer;
    std::uint8_t Byte;
    std::int8_t Short;
    double Real;
    float Single;
    std::int64_t Comp;
};

// Raised by GetValue and SetValue before any transfer when DataType() is past EfLastDataType.
[[noreturn]] void RaiseParameterInvalid()
{
    throw EPgcException(MessageTextByNumber(kMsgParameterInvalid));
}

[[noreturn]] void RaiseInvalidForType()
{
    throw EEntryFieldError(MessageTextByNumber(kMsgInvalidForType));
}

// Rounds to the nearest integer, a tie to the even one.
double RoundHalfEven(double Value)
{
    return std::nearbyint(Value);
}

// NaN maps to 0. Values at or beyond either 32-bit limit clamp to that limit, and values in
// between truncate toward zero, so 2.9 gives 2 and -2.9 gives -2.
std::int32_t SaturatedInt32(double Value)
{
    if (std::isnan(Value)) {
        return 0;
    }
    if (Value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (Value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(Value);
}

// The value truncated to 64 bits; EInvalidRangeValue when it does not fit.
std::int64_t TruncatedComp(double Value)
{
    // The negated test also rejects NaN, because every comparison with NaN is false; 1e19 and NaN
    // both throw.
    if (!(Value > -9223372036854775808.0 && Value < 9223372036854775808.0)) {
        throw EInvalidRangeValue(EfComp);
    }
    return static_cast<std::int64_t>(Value);
}

float CheckedSingle(double Value)
{
    // Only finite values too large for a float throw. Infinities and NaN pass the test and go
    // through the cast unchanged.
    if (std::isfinite(Value) && std::fabs(Value) > std::numeric_limits<float>::max()) {
        throw EInvalidRangeValue(EfSingle);
    }
    return static_cast<float>(Value);
}

} // namespace

// ---- transfer ----

std::uint16_t TPgcBaseEntryField::GetValue(void* Data)
{
    // The flag stays set for the whole read, and the scoped object below clears it even when
    // validation or the transfer throws. TransferData checks it to avoid selecting the text during
    // the read.
    sefOptions.Include(sefGettingValue);
    struct TClear {
        TsefOptionSet& Flags;
        ~TClear() { Flags.Exclude(sefGettingValue); }
    } clear{sefOptions};
    // Validation comes first, and the buffer is filled (flag 1) only when it reports 0; otherwise
    // the caller gets the error code and Data is left untouched.
    const std::uint16_t error = ValidateValue();
    if (error == 0) {
        if (DataType() > EfLastDataType) {
            RaiseParameterInvalid();
        }
        TransferData(Data, 1);
    }
    return error;
}

void TPgcBaseEntryField::SetValue(const void* Data)
{
    // Writes are dropped while the user-validation handler runs, so the handler cannot replace the
    // value that is being validated.
    if (sefOptions.Contains(sefUserValidating)) {
        return;
    }
    // The window handle is created first when the field has a parent, so the write-side work in
    // TransferData has a control to act on.
    if (!HandleAllocated() && Parent() != nullptr) {
        HandleNeeded();
    }
    sefOptions.Include(sefUpdating);
    struct TClear {
        TsefOptionSet& Flags;
        ~TClear() { Flags.Exclude(sefUpdating); }
    } clear{sefOptions};
    if (DataType() > EfLastDataType) {
        RaiseParameterInvalid();
    }
    TransferData(const_cast<void*>(Data), 2);
}

std::uint16_t TPgcBaseEntryField::TransferData(void*, std::uint16_t Flag)
{
    // Only a write (flag 2) made at run time and outside validation does the caret, selection and
    // flag work. Reads, design-time calls and writes made while validating just report the data
    // size.
    if (Flag != 2 || Designing() || sefOptions.Contains(sefValidating)) {
        return DataSize();
    }
    sefOptions.Exclude(sefRetainPos);
    if (HaveFocus()) {
        // A focused field gets its caret placed and scrolled into view. The whole text is selected
        // except when the write happens inside GetValue.
        PlaceCaretByOption();
        UpdateCaretAndScroll(true);
        if (!sefOptions.Contains(sefGettingValue)) {
            SetSelection(0, kEndOfText);
        }
    } else {
        // An unfocused field loses its invalid mark, because the new value has not been validated
        // yet.
        sefOptions.Exclude(sefInvalid);
    }
    // A freshly written value counts as unedited, which also affects RequiredInputError's check on
    // uninitialized fields.
    sefOptions.Exclude(sefModified);
    sefOptions.Exclude(sefEverModified);
    Invalidate();
    return DataSize();
}

void TPgcBaseEntryField::SetInitialValue()
{
    if (Designing()) {
        return;
    }
    TRangeType value;
    // The default value is zero when the range allows it and otherwise the low bound. For example,
    // range -3..7 gives 0 and range 5..10 gives 5.
    const auto containsZero = [](double Low, double High) { return Low <= 0 && High >= 0; };
    switch (DataType()) {
    case EfChar:
        // A character field starts with a space when its range holds a space, otherwise with the
        // low bound.
        value.rtChar = efRangeLo.rtChar <= u' ' && efRangeHi.rtChar >= u' ' ? u' ' : efRangeLo.rtChar;
        break;
    case EfLongInt:
    case EfWord:
    case EfInteger:
    case EfByte:
    case EfShortInt:
        // The five integer types keep their bounds widened into rtLong (see SetRangeBound), so a
        // single comparison serves them all.
        value.rtLong = efRangeLo.rtLong <= 0 && efRangeHi.rtLong >= 0 ? 0 : efRangeLo.rtLong;
        break;
    case EfReal:
        value.rtReal = containsZero(efRangeLo.rtReal, efRangeHi.rtReal) ? 0 : efRangeLo.rtReal;
        break;
    case EfExtended:
    case EfDouble:
    case EfSingle:
    case EfComp: {
        // These types keep their bounds as 80-bit extended values. The low bound is narrowed to
        // the stored type: a Comp low bound of 2.5 rounds half-even to 2.
        const double low = Ext80AsDouble(efRangeLo.rtExt);
        if (containsZero(low, Ext80AsDouble(efRangeHi.rtExt))) {
            break;
        }
        if (DataType() == EfSingle) {
            value.rtSgl = static_cast<float>(low);
        } else if (DataType() == EfComp) {
            value.rtComp = static_cast<std::int64_t>(RoundHalfEven(low));
        } else {
            value.rtDbl = low;
        }
        break;
    }
    case EfDate:
    case EfTime:
        // -1 is written for dates and times, the same value SetAsDateTime stores for a blank date.
        value.rtDate = -1;
        break;
    default:
        break;
    }
    TransferData(&value, 2);
}

void TPgcBaseEntryField::ChangePictureMask(std::u16string_view Mask)
{
    if (Mask.empty()) {
        return;
    }
    const auto replaceMask = [&] {
        // A mask longer than kMaxLength is cut to kMaxLength characters and zero-terminated after
        // them, so efPicture must hold kMaxLength + 1 characters.
        const std::size_t count = std::min<std::size_t>(Mask.size(), kMaxLength);
        std::copy_n(Mask.data(), count, efPicture.begin());
        efPicture[count] = 0;
        efPicLen = static_cast<std::uint16_t>(count);
    };
    // While loading there is no value to preserve yet, so only the mask is replaced.
    if (ComponentState().Contains(plat::csLoading)) {
        replaceMask();
        return;
    }
    std::u16string text;
    TValueBuffer value{};
    // The current value is read out under the old mask and written back under the new one, so the
    // shown text is rebuilt for the new mask. A string field needs a u16string; every other type
    // fits the union.
    void* data = DataType() == EfString ? static_cast<void*>(&text) : static_cast<void*>(&value);
    TransferData(data, 1);
    replaceMask();
    TransferData(data, 2);
}

void TPgcBaseEntryField::IncreaseValue(bool Wrap, double Delta)
{
    // Painting is suspended while the value steps and the selection collapses. Refresh then
    // repaints once, because redraw was off during those changes.
    Perform(plat::WM_SETREDRAW, 0);
    StepValue(Wrap, Delta);
    SetSelection(0, 0);
    Perform(plat::WM_SETREDRAW, 1);
    Refresh();
}

void TPgcBaseEntryField::DecreaseValue(bool Wrap, double Delta)
{
    // Decreasing is stepping by the negated delta, with the same wrap rule.
    IncreaseValue(Wrap, -Delta);
}

// ---- typed accessors ----

void TPgcBaseEntryField::ExpectDataType(std::initializer_list<std::uint8_t> Types) const
{
    // Throws EInvalidDataType unless the field's current type is one of those listed.
    for (std::uint8_t type : Types) {
        if (type == DataType()) {
            return;
        }
    }
    throw EInvalidDataType();
}

template <class T>
T TPgcBaseEntryField::ReadValueAs(T ErrorValue)
{
    TValueBuffer value{};
    // The error code is kept in FLastError, so callers can tell a real value from ErrorValue.
    FLastError = GetValue(&value);
    if (FLastError != 0) {
        return ErrorValue;
    }
    switch (DataType()) {
    case EfBoolean:
    case EfYesNo:
        return static_cast<T>(value.Boolean);
    case EfLongInt:
        return static_cast<T>(value.Long);
    case EfWord:
        return static_cast<T>(value.Word);
    case EfInteger:
        return static_cast<T>(value.Integer);
    case EfByte:
        return static_cast<T>(value.Byte);
    case EfShortInt:
        return static_cast<T>(value.Short);
    case EfReal:
    case EfExtended:
    case EfDouble:
    case EfDateTime:
        return static_cast<T>(value.Real);
    case EfSingle:
        return static_cast<T>(value.Single);
    case EfComp:
        return static_cast<T>(value.Comp);
    default:
        // Date and time values are held as 32-bit integers (a day number or seconds of the day),
        // so they are read from Long.
        return static_cast<T>(value.Long);   // day numbers and seconds
    }
}

bool TPgcBaseEntryField::AsBoolean()
{
    ExpectDataType({EfBoolean, EfYesNo});
    return ReadValueAs<bool>(false);
}

void TPgcBaseEntryField::SetAsBoolean(bool Value)
{
    ExpectDataType({EfBoolean, EfYesNo});
    SetValue(&Value);
}

std::int32_t TPgcBaseEntryField::AsInteger()
{
    ExpectDataType({EfLongInt, EfWord, EfInteger, EfByte, EfShortInt});
    return ReadValueAs<std::int32_t>(0);
}

void TPgcBaseEntryField::SetAsInteger(std::int32_t Value)
{
    ExpectDataType({EfLongInt, EfWord, EfInteger, EfByte, EfShortInt});
    // The tables are indexed by the type's offset from EfLongInt, so the five integer types must
    // be consecutive in this order. EfLongInt's zero entries are never checked. Example: an EfByte
    // field (index 3) allows 0..255, so 300 throws EInvalidRangeValue.
    static constexpr std::int32_t kLow[] = {0, 0, -32768, 0, -128};
    static constexpr std::int32_t kHigh[] = {0, 65535, 32767, 255, 127};
    const std::size_t index = DataType() - EfLongInt;
    if (DataType() != EfLongInt && (Value < kLow[index] || Value > kHigh[index])) {
        throw EInvalidRangeValue(DataType());
    }
    TValueBuffer value{};
    value.Long = Value;   // the low bytes hold the narrower types
    SetValue(&value);
}

double TPgcBaseEntryField::AsFloat()
{
    ExpectDataType({EfLongInt, EfWord, EfInteger, EfByte, EfShortInt, EfReal, EfExtended, EfDouble, EfSingle,
                    EfComp});
    return ReadValueAs<double>(0);
}

void TPgcBaseEntryField::SetAsFloat(double Value)
{
    ExpectDataType({EfReal, EfExtended, EfDouble, EfSingle, EfComp});
    TValueBuffer value{};
    if (DataType() == EfSingle) {
        value.Single = CheckedSingle(Value);
    } else if (DataType() == EfComp) {
        value.Comp = TruncatedComp(Value);
    } else {
        value.Real = Value;
    }
    SetValue(&value);
}

double TPgcBaseEntryField::AsExtended()
{
    // Reads the same way as AsFloat, including the integer types; only the setter is narrower.
    return AsFloat();
}

void TPgcBaseEntryField::SetAsExtended(double Value)
{
    ExpectDataType({EfExtended, EfComp});
    SetAsFloat(Value);
}

std::int32_t TPgcBaseEntryField::AsCents()
{
    ExpectDataType({EfReal, EfExtended, EfDouble, EfSingle});
    const double value = ReadValueAs<double>(0);
    // The value is scaled to hundredths and rounded half to even, and the result is clamped to the
    // 32-bit range. Example: 0.125 gives 12.5, which rounds to 12, while 0.375 gives 38.
    return FLastError != 0 ? 0 : SaturatedInt32(RoundHalfEven(value * 100));
}

void TPgcBaseEntryField::SetAsCents(std::int32_t Value)
{
    ExpectDataType({EfReal, EfExtended, EfDouble, EfSingle});
    // The 64-bit product keeps Value * 100 from overflowing for large cents. Example: 12345 gives
    // 1234500 / 10000 = 123.45.
    const double value = static_cast<double>(static_cast<std::int64_t>(Value) * 100) / 10000;
    TValueBuffer buffer{};
    if (DataType() == EfSingle) {
        buffer.Single = static_cast<float>(value);
    } else {
        buffer.Real = value;
    }
    SetValue(&buffer);
}

plat::TDateTime TPgcBaseEntryField::AsDateTime()
{
    ExpectDataType({EfDate, EfTime, EfDateTime});
    if (DataType() == EfDateTime) {
        // A date-time field stores the platform's double value directly.
        return ReadValueAs<double>(0);
    }
    // A date or time field that is blank, or fails validation, reads as -1 and is returned as
    // date-time 0.
    const std::int32_t value = ReadValueAs<std::int32_t>(-1);
    if (value == -1) {
        return 0;
    }
    return DataType() == EfDate ? DayNumberToDateTime(value) : SecondsOfDayToDateTime(value);
}

void TPgcBaseEntryField::SetAsDateTime(plat::TDateTime Value)
{
    ExpectDataType({EfDate, EfTime, EfDateTime});
    TValueBuffer value{};
    if (DataType() == EfDateTime) {
        value.Real = Value;
    } else if (DataType() == EfDate) {
        std::int32_t day = 0;
        std::int32_t month = 0;
        std::int32_t year = 0;
        // The date is split into day, month and year and rebuilt as a day number under this
        // field's Epoch(). A result equal to the day number of date-time -1 is stored as -1.
        DayNumberToDMY(DateTimeToDayNumber(Value), day, month, year);
        const std::int32_t julian = DateToDayNumber(day, month, year, Epoch());
        value.Long = julian == DateTimeToDayNumber(-1) ? -1 : julian;
    } else {
        value.Long = DateTimeToSecondsOfDay(Value);
    }
    SetValue(&value);
}

std::int32_t TPgcBaseEntryField::AsPgcDate()
{
    ExpectDataType({EfDate});
    return ReadValueAs<std::int32_t>(-1);
}

void TPgcBaseEntryField::SetAsPgcDate(std::int32_t Value)
{
    ExpectDataType({EfDate});
    SetValue(&Value);
}

std::int32_t TPgcBaseEntryField::AsPgcTime()
{
    ExpectDataType({EfTime});
    return ReadValueAs<std::int32_t>(-1);
}

void TPgcBaseEntryField::SetAsPgcTime(std::int32_t Value)
{
    ExpectDataType({EfTime});
    SetValue(&Value);
}

std::string TPgcBaseEntryField::AsString()
{
    if (DataType() == EfString) {
        std::u16string text;
        FLastError = GetValue(&text);
        // A failed read yields an empty string, with the code kept in FLastError.
        return FLastError != 0 ? std::string() : plat::Utf16ToUtf8(text);
    }
    // Other types return the edit text as shown, without validation, so FLastError is reset to 0.
    std::u16string text = EditText();
    if (FOptions.Contains(efoTrimBlanks)) {
        const std::size_t first = text.find_first_not_of(u' ');
        const std::size_t last = text.find_last_not_of(u' ');
        // Only spaces are trimmed. Example: "  ab " gives first 2 and last 3, so "ab"; text made
        // only of spaces becomes empty.
        text = first == std::u16string::npos ? std::u16string() : text.substr(first, last - first + 1);
    }
    FLastError = 0;
    return plat::Utf16ToUtf8(text);
}

void TPgcBaseEntryField::SetAsString(const std::string& Value)
{
    if (sefOptions.Contains(sefUserValidating)) {
        return;
    }
    const std::u16string text = plat::Utf8ToUtf16(Value);
    switch (DataType()) {
    case EfString:
        SetValue(&text);
        return;
    case EfBoolean:
    case EfYesNo: {
        // A Boolean is true only when the upper-cased first character is the true or the yes
        // character; empty text is false.
        const char16_t first = text.empty() ? char16_t(0) : UpCaseWideChar(text[0]);
        const bool value = !text.empty() && (first == FIntlSup->TrueChar || first == FIntlSup->YesChar);
        SetValue(&value);
        return;
    }
    default:
        break;
    }
    // All other types go through the range-text conversion, and text it rejects raises
    // EEntryFieldError.
    const std::optional<TRangeType> converted = TextToRange(text);
    if (!converted) {
        RaiseInvalidForType();
    }
    NarrowAndSetValue(*converted);
}

void TPgcBaseEntryField::NarrowAndSetValue(const TRangeType& Converted)
{
    TValueBuffer value{};
    switch (DataType()) {
    case EfLongInt:
    case EfWord:
    case EfInteger:
    case EfByte:
    case EfShortInt:
        // The conversion has refused values outside a shorter type's range; a
        // long integer takes any 64-bit value and keeps its low 32 bits, so
        // hexadecimal FFFFFFFF becomes -1.
        value.Long = static_cast<std::int32_t>(Converted.rtLong);
        break;
    case EfExtended:
    case EfDouble:
        value.Real = Ext80AsDouble(Converted.rtExt);
        break;
    case EfSingle:
        value.Single = static_cast<float>(Ext80AsDouble(Converted.rtExt));
        break;
    case EfComp:
        value.Comp = static_cast<std::int64_t>(RoundHalfEven(Ext80AsDouble(Converted.rtExt)));
        break;
    default:
        // Char, Real, date, time and other remaining types are copied byte for byte from the
        // 10-byte range record.
        std::memcpy(value.Bytes, Converted.rt10, sizeof Converted.rt10);
        break;
    }
    SetValue(&value);
}

TEfVariant TPgcBaseEntryField::AsVariant()
{
    switch (DataType()) {
    case EfBoolean:
    case EfYesNo:
        return AsBoolean();
    case EfLongInt:
    case EfWord:
    case EfInteger:
    case EfByte:
    case EfShortInt:
        return AsInteger();
    case EfReal:
    case EfDouble:
    case EfSingle:
        return AsFloat();
    case EfExtended:
    case EfComp:
        return AsExtended();
    default:
        // String, char, date, time and date-time fields return their text.
        return AsString();
    }
}

namespace {

// The text a variant converts to: the run-time's own texts of a Boolean,
// a number and a date-time.
std::string VariantText(const TEfVariant& Value)
{
    // Only the alternatives tested here are handled. An empty variant would make the final
    // std::get throw, so SetAsVariant filters it out first.
    if (const auto* b = std::get_if<bool>(&Value)) {
        return *b ? "True" : "False";
    }
    if (const auto* i = std::get_if<std::int32_t>(&Value)) {
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(&Value)) {
        return plat::FloatToStr(*d);
    }
    if (const auto* t = std::get_if<TEfVariantDate>(&Value)) {
        return plat::DateTimeToStr(t->Value);
    }
    return std::get<std::string>(Value);
}

} // namespace

void TPgcBaseEntryField::SetAsVariant(const TEfVariant& Value)
{
    const std::uint8_t type = DataType();
    // An empty variant leaves the value unchanged.
    if (std::holds_alternative<std::monostate>(Value)) {
        return;
    }
    // Each typed alternative goes to its own setter only when the field's type matches it; the
    // type ranges depend on the enumeration's order. Any other pairing is written as text. For
    // example, an integer 5 given to an EfReal field goes in as "5" through SetAsString.
    if (const auto* i = std::get_if<std::int32_t>(&Value); i != nullptr && type >= EfLongInt && type <= EfShortInt) {
        SetAsInteger(*i);
    } else if (const auto* d = std::get_if<double>(&Value); d != nullptr && type >= EfReal && type <= EfComp) {
        SetAsFloat(*d);
    } else if (const auto* t = std::get_if<TEfVariantDate>(&Value); t != nullptr && type == EfDate) {
        SetAsDateTime(t->Value);
    } else if (const auto* b = std::get_if<bool>(&Value); b != nullptr && (type == EfBoolean || type == EfYesNo)) {
        SetAsBoolean(*b);
    } else {
        SetAsString(VariantText(Value));
    }
}

// ---- range bounds as records ----

void TPgcBaseEntryField::SetRangeBound(TRangeType& Bound, const TRangeType& Value)
{
    // Bounds are stored in the width the other methods read back. Narrow integers are widened into
    // rtLong with sign or zero extension, so an EfShortInt bound of -5 becomes rtLong -5. Double,
    // Single and Comp bounds become 80-bit extended values.
    TRangeType widened = Value;
    switch (DataType()) {
    case EfWord:
        widened.rtLong = Value.rtWord;
        break;
    case EfByte:
        widened.rtLong = Value.rtByte;
        break;
    case EfInteger:
        widened.rtLong = Value.rtInt;
        break;
    case EfShortInt:
        widened.rtLong = Value.rtSht;
        break;
    case EfDouble:
        widened = TRangeType{};
        widened.rtExt = Ext80FromDouble(Value.rtDbl);
        break;
    case EfSingle:
        widened = TRangeType{};
        widened.rtExt = Ext80FromDouble(Value.rtSgl);
        break;
    case EfComp:
        widened = TRangeType{};
        widened.rtExt = Ext80FromDouble(static_cast<double>(Value.rtComp));
        break;
    default:
        break;   // EfLongInt copies its 8 bytes, the others their 10
    }
    Bound = widened;
}

void TPgcBaseEntryField::SetRangeHi(const TRangeType& Value)
{
    SetRangeBound(efRangeHi, Value);
}

void TPgcBaseEntryField::SetRangeLo(const TRangeType& Value)
{
    SetRangeBound(efRangeLo, Value);
}

std::string TPgcBaseEntryField::RangeHi() const
{
    return plat::Utf16ToUtf8(RangeToText(efRangeHi));
}

std::string TPgcBaseEntryField::RangeLo() const
{
    return plat::Utf16ToUtf8(RangeToText(efRangeLo));
}

void TPgcBaseEntryField::SetRangeText(TRangeType& Bound, const std::string& Value)
{
    // Text bounds are ignored while loading. A text the type cannot convert throws, leaving the
    // bound unchanged.
    if (ComponentState().Contains(plat::csLoading)) {
        return;
    }
    const std::optional<TRangeType> converted = TextToRange(plat::Utf8ToUtf16(Value));
    if (!converted) {
        throw EInvalidRangeValue(DataType());
    }
    Bound = *converted;
}

void TPgcBaseEntryField::SetRangeHiText(const std::string& Value)
{
    SetRangeText(efRangeHi, Value);
}

void TPgcBaseEntryField::SetRangeLoText(const std::string& Value)
{
    SetRangeText(efRangeLo, Value);
}

// ---- epoch ----

int TPgcBaseEntryField::Epoch() const
{
    int epoch = FEpoch;
    // While the component is being written, only the stored value is returned, so the handler's
    // value and the controller's value are not saved with the field.
    if (ComponentState().Contains(plat::csWriting)) {
        return epoch;
    }
    OnGetEpoch(const_cast<TPgcBaseEntryField*>(this), epoch);
    // A 0 left after the handler means the controller's epoch applies.
    if (epoch == 0 && HasController()) {
        epoch = Controller()->Epoch();
    }
    return epoch;
}

void TPgcBaseEntryField::SetEpoch(int Value)
{
    // Setting an epoch is ignored when it equals the current value or lies outside the
    // controller's limits; 0 is always accepted.
    if (Value == FEpoch
        || (Value != 0 && (Value < TPgcController::kMinEpoch || Value > TPgcController::kMaxEpoch))) {
        return;
    }
    FEpoch = Value;
    if (HasController() && Controller()->Epoch() == FEpoch) {
        // Example: with a controller epoch of 1950, setting 1950 stores 0, so the field follows
        // later changes to the controller's epoch.
        FEpoch = 0;   // the field follows its controller
    }
}

// ---- validation ----

std::uint16_t TPgcBaseEntryField::RequiredInputError() const
{
    // Input is missing only for an editable field that requires input and whose text is blank, or
    // whose initial value was never edited.
    const bool required = FOptions.Contains(efoInputRequired) && !IsReadOnly();
    const bool blank = EditTextIsBlank() || (FUninitialized && !sefOptions.Contains(sefModified));
    return required && blank ? epeInputRequired : 0;
}

void TPgcBaseEntryField::RunValidation()
{
    // A missing required input is reported without running ValidateValue.
    FLastError = RequiredInputError();
    if (FLastError != 0) {
        return;
    }
    // While the flag is set, writes made by the validation code skip the caret and flag work in
    // TransferData.
    sefOptions.Include(sefValidating);
    struct TClear {
        TsefOptionSet& Flags;
        ~TClear() { Flags.Exclude(sefValidating); }
    } clear{sefOptions};
    FLastError = ValidateValue();
}

std::uint16_t TPgcBaseEntryField::ValidateContents(bool ReportError)
{
    const plat::TWinControl* parent = Parent();
    // A disabled or hidden field, or one without an enabled and visible parent, is not validated
    // and counts as valid.
    if (!Enabled() || !Visible() || parent == nullptr || !parent->Enabled() || !parent->Visible()) {
        return 0;
    }
    const bool wasValid = IsValid();
    RunValidation();
    if (ReportError && FLastError != 0 && HandleAllocated()) {
        // The report is posted rather than sent, so the error handler runs after the current
        // message is finished.
        plat::PostMessage(FHandle, PGCM_REPORTERROR, FLastError, 0);
    }
    // On failure the invalid mark is set only under soft validation; under hard validation the
    // mark is left as it was.
    if (FLastError == 0) {
        sefOptions.Exclude(sefInvalid);
    } else if (FOptions.Contains(efoSoftValidation)) {
        sefOptions.Include(sefInvalid);
    }
    // The field is repainted only when IsValid() changed during this call.
    if (IsValid() != wasValid) {
        Invalidate();
    }
    return FLastError;
}

bool TPgcBaseEntryField::ValidateSelf()
{
    // Soft validation marks the field but posts no error report.
    return ValidateContents(!FOptions.Contains(efoSoftValidation)) == 0;
}

bool TPgcBaseEntryField::CheckBeforeLeave(bool SoftAllowed)
{
    if (!Visible() || !Enabled()) {
        return true;
    }
    HandleNeeded();
    RunValidation();
    // The caret position is clamped to the current edit length before the outcome is decided.
    efHPos = std::min(efHPos, EditLength());
    if (FLastError == 0) {
        sefOptions.Exclude(sefInvalid);
        return true;
    }
    // Under soft validation a caller that allows it lets the focus leave, with the field marked
    // invalid.
    if (SoftAllowed && FOptions.Contains(efoSoftValidation)) {
        sefOptions.Include(sefInvalid);
        return true;
    }
    if (FOptions.Contains(efoSoftValidation)) {
        sefOptions.Include(sefInvalid);
    }
    // From here leaving is refused. The error is marked pending, and a focused field keeps its
    // caret position.
    sefOptions.Include(sefErrorPending);
    if (HaveFocus()) {
        sefOptions.Include(sefRetainPos);
    }
    // The focus request and report below count as a soft failure while they
    // are being posted.
    const bool soft = FOptions.Contains(efoSoftValidation);
    FOptions.Include(efoSoftValidation);
    RequestFocusBack();
    TPgcController* controller = Controller();
    // Only the first failure reported to a controller posts a report until the controller's
    // pending flag is cleared.
    if (!controller->ErrorPending()) {
        plat::PostMessage(FHandle, PGCM_REPORTERROR, FLastError, 0);
    }
    controller->SetErrorPending(true);
    // The soft-validation option is put back as the caller had it.
    if (!soft) {
        FOptions.Exclude(efoSoftValidation);
    }
    return false;
}

void TPgcBaseEntryField::RequestFocusBack()
{
    // The request is posted through the controller so that the field is shown and focused again
    // later.
    Controller()->PostControllerMessage(PGCM_SHOWCONTROL, 0, this);
}

std::u16string TPgcBaseEntryField::ErrorTextOf(std::uint16_t Code) const
{
    // Codes at or above epeUserFirst use the text the controller already holds.
    if (Code >= epeUserFirst) {
        return plat::Utf8ToUtf16(Controller()->ErrorText());
    }
    if (Code >= epeRangeError && Code <= epePartialEntry) {
        // Codes from epeRangeError to epePartialEntry map to consecutive messages starting at
        // kMsgFirstError; for example, epeRangeError + 2 gives 30181.
        return MessageTextByNumber(static_cast<std::uint16_t>(kMsgFirstError + (Code - epeRangeError)));
    }
    return MessageTextByNumber(kMsgEntryError);
}

void TPgcBaseEntryField::PgcmReportError(plat::TMessage& Msg)
{
    // The error code travels in WParam, and 0 means there is nothing to report.
    const auto code = static_cast<std::uint16_t>(Msg.WParam);
    if (code == 0) {
        return;
    }
    const std::string text = plat::Utf16ToUtf8(ErrorTextOf(code));
    TPgcController* controller = Controller();
    // The controller's text is replaced only when it differs, and DoOnError receives the same
    // text.
    if (text != controller->ErrorText()) {
        controller->SetErrorText(text);
    }
    DoOnError(code, text);
}

void TPgcBaseEntryField::DoOnError(std::uint16_t ErrorCode, const std::string& ErrorMsg)
{
    // A handler on the field takes precedence over the controller's handling.
    if (OnError) {
        OnError(this, ErrorCode, ErrorMsg);
    } else {
        Controller()->DoOnError(this, ErrorCode, ErrorMsg);
    }
}

void TPgcBaseEntryField::DoOnUserValidation(std::uint16_t& ErrorCode)
{
    // The user handler is skipped while sefNoUserValidate is set.
    if (!sefOptions.Contains(sefNoUserValidate)) {
        OnUserValidation(this, ErrorCode);
    }
}

} // namespace qel
