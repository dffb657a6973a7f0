// TReader: components, properties and values out of the component stream,
// every length checked against the bytes left.
#include "platform/objects/reader.h"

#include "platform/ascii_case.h"
#include "platform/objects/collection.h"
#include "platform/objects/component.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace plat {

namespace {

// Builds the value from sizeof(T) bytes stored least significant first, walking from the last byte
// down and shifting each one in. The work is done unsigned, and the final cast gives the signed
// meaning: {0x34, 0x12} as std::int16_t is 0x1234, and {0xFF} as std::int8_t is -1.
template <class T>
T GetLittleEndian(const unsigned char* source)
{
    std::make_unsigned_t<T> bits = 0;
    for (std::size_t index = sizeof(T); index-- > 0;) {
        bits = static_cast<decltype(bits)>((bits << 8) | source[index]);
    }
    return static_cast<T>(bits);
}

// Never returns, so callers such as the name lookup in ReadOrdinal need no value after calling it.
[[noreturn]] void InvalidPropertyValue(std::string_view name)
{
    throw EReadError("Invalid value for property " + std::string(name));
}

[[noreturn]] void PropertyDoesNotExist(std::string_view name)
{
    throw EReadError("Property " + std::string(name) + " does not exist");
}

// Runs step, a call into the classes being read (constructor, name or
// property setter); their failures become read errors that name what was
// being read. Errors of the stream itself pass unchanged.
template <class TStep>
decltype(auto) Guarded(std::string_view what, TStep&& step)
{
    try {
        return step();
    } catch (const EReadError&) {
        throw;
    } catch (const EClassNotFound&) {
        throw;
    } catch (const std::bad_alloc&) {
        // Running out of memory passes unchanged rather than being reported as a bad property
        // value.
        throw;
    } catch (const std::exception& error) {
        // Every other std::exception is rewrapped with the name being read; exceptions not derived
        // from std::exception are not caught and pass unchanged.
        throw EReadError("Error reading " + std::string(what) + ": " + error.what());
    }
}

// The four integer tags of every width; used to spot and skip the optional item index in
// collections.
bool IsIntegerTag(TValueType value)
{
    return value == TValueType::vaInt8 || value == TValueType::vaInt16 || value == TValueType::vaInt32 ||
           value == TValueType::vaInt64;
}

// True when instance is owner or lies below it in the property tree.
bool LiesWithin(const TPersistent* instance, const TPersistent* owner)
{
    // Follows the GetOwner chain from instance itself, so instance == owner counts; a null
    // instance gives false.
    for (const TPersistent* current = instance; current != nullptr; current = current->GetOwner()) {
        if (current == owner) {
            return true;
        }
    }
    return false;
}

} // namespace

// With root null, the class named in the stream is built as an ownerless root; otherwise the
// stream is loaded into the given root. On any failure, everything built here is deleted, a given
// root is taken out of its loading session, and the error is rethrown.
TComponent* TReader::ReadRootComponent(TComponent* root)
{
    const bool rootBuilt = root == nullptr;
    BeginLoading();
    try {
        ReadSignature();
        EnterNesting();
        const std::string className = ReadStr();
        const std::string name = ReadStr();
        if (rootBuilt) {
            const TClass cls = FindClass(className, TComponent::StaticClass());
            root = Guarded(className, [&] { return cls->CreateAs<TComponent>(nullptr); });
            // The built root goes into FBuilt too, so ForgetPartialTree deletes it on failure.
            FBuilt.push_back(root);
        } else {
            root->EnterLoadingSession();
        }
        FRoot = root;
        root->FComponentState.Include(csReading);
        Guarded(name, [&] { root->SetName(name); });
        FOwner = root;
        // Owner and parent start at the root, so the root's own children are owned by it and
        // placed in it.
        FParent = root;
        root->ReadState(*this);
        LeaveNesting();
        // References are set only after the whole tree exists, so a property may name a component
        // that appears later in the stream.
        ResolveFixups();
    } catch (...) {
        ForgetPartialTree(root, rootBuilt);
        // EndLoading still runs to balance BeginLoading, but its own failure must not hide the
        // read error.
        try {
            EndLoading();
        } catch (...) {
            // The read error is the one to report.
        }
        throw;
    }
    // csReading is cleared only on success; on failure the built components are already deleted.
    root->FComponentState.Exclude(csReading);
    for (TComponent* component : FBuilt) {
        component->FComponentState.Exclude(csReading);
    }
    FBuilt.clear();
    FFromAncestors.clear();
    EndLoading();
    return root;
}

// Fixups are dropped first because they may point into components that are about to be deleted.
void TReader::ForgetPartialTree(TComponent* root, bool rootBuilt)
{
    FFixups.clear();
    for (TComponent* component : FFromAncestors) {
        component->LeaveLoadingSession();
    }
    FFromAncestors.clear();
    // Owners are built before what they own, so the last built goes first.
    while (!FBuilt.empty()) {
        TComponent* component = FBuilt.back();
        FBuilt.pop_back();
        delete component;
    }
    // When rootBuilt is true, the root was in FBuilt and is already gone, so only a caller's root
    // is touched here.
    if (!rootBuilt && root != nullptr) {
        root->LeaveLoadingSession();
        root->FComponentState.Exclude(csReading);
    }
}

void TReader::ReadSignature()
{
    char signature[sizeof kComponentStreamSignature];
    // ReadBytes checks the length first, so a stream shorter than the signature reports that it
    // ends early rather than reporting a bad format.
    ReadBytes(signature, sizeof signature);
    if (std::memcmp(signature, kComponentStreamSignature, sizeof signature) != 0) {
        throw EReadError("Invalid stream format");
    }
}

// Layout: all properties up to a list end, then all child components up to a second list end;
// properties always come before children.
void TReader::ReadData(TComponent* component)
{
    while (!EndOfList()) {
        ReadProperty(component);
    }
    ReadListEnd();
    while (!EndOfList()) {
        ReadComponent(component);
    }
    ReadListEnd();
}

void TReader::ReadComponent(TComponent* parent)
{
    EnterNesting();
    const std::uint8_t flags = ReadComponentFlags();
    const std::string className = ReadStr();
    const std::string name = ReadStr();
    // An unknown class fails here, before anything is built; its EClassNotFound passes through
    // Guarded unchanged.
    const TClass cls = FindClass(className, TComponent::StaticClass());
    TComponent* owner = parent->GetChildOwner();
    // When the parent names no owner for its children, the root owns them.
    if (owner == nullptr) {
        owner = FRoot;
    }
    TComponent* childParent = parent->GetChildParent();
    TComponent* component = nullptr;
    // The ancestor flag means the component already exists in the root and is looked up by name,
    // not built.
    if ((flags & kComponentFromAncestor) != 0) {
        component = FindAncestorComponent(name, cls);
    } else {
        component = Guarded(className, [&] { return cls->CreateAs<TComponent>(owner); });
        // Recorded right after construction, so a failure in SetName or SetParentComponent still
        // deletes it.
        FBuilt.push_back(component);
        component->FComponentState.Include(csReading);
        Guarded(name, [&] { component->SetName(name); });
        if (component->HasParent()) {
            Guarded(name, [&] { component->SetParentComponent(childParent); });
        }
    }
    // FOwner and FParent are saved and restored around ReadState, so reads nested inside this
    // component see its owner and parent, and its siblings see the outer ones again.
    TComponent* const outerOwner = FOwner;
    TComponent* const outerParent = FParent;
    FOwner = owner;
    FParent = childParent;
    component->ReadState(*this);
    FOwner = outerOwner;
    FParent = outerParent;
    LeaveNesting();
}

// The flags byte is optional: it is present only when all the mark bits are set in the next byte.
// Otherwise nothing is consumed and 0 is returned. The mark bits are stripped from the result.
std::uint8_t TReader::ReadComponentFlags()
{
    const std::uint8_t first = PeekByte();
    if ((first & kComponentFlagsMark) != kComponentFlagsMark) {
        return 0;
    }
    std::uint8_t flags = 0;
    ReadBytes(&flags, 1);
    return static_cast<std::uint8_t>(flags & ~kComponentFlagsMark);
}

TComponent* TReader::FindAncestorComponent(const std::string& name, TClass cls)
{
    // Only the components the root finds by name can serve as ancestors; cls is used only to
    // inform the handler.
    TComponent* component = FRoot->FindComponent(name);
    // A handler may supply the component through its last argument; if it leaves it null, the read
    // fails.
    if (component == nullptr && OnAncestorNotFound.Assigned()) {
        OnAncestorNotFound(*this, name, cls, component);
    }
    if (component == nullptr) {
        throw EReadError("Ancestor for '" + name + "' not found");
    }
    // A component already loading is not entered again or recorded, so ForgetPartialTree makes it
    // leave only the sessions this reader opened.
    if (!component->ComponentState().Contains(csLoading)) {
        component->EnterLoadingSession();
        FFromAncestors.push_back(component);
    }
    return component;
}

// A dotted name such as "Font.Size" is walked through object-valued properties. Each step must
// lead to a persistent object that is not a component. The last part is then set directly, or
// offered to DefineProperties when the class publishes no property by that name.
void TReader::ReadProperty(TPersistent* instance)
{
    const std::string name = ReadStr();
    TPersistent* target = instance;
    std::string_view rest = name;
    for (auto dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        const TPropInfo* step = target->ClassType()->FindProperty(rest.substr(0, dot));
        TObject* value = step != nullptr && step->Kind() == TPropertyKind::Object ? step->GetObject(*target) : nullptr;
        target = dynamic_cast<TPersistent*>(value);
        if (target == nullptr || dynamic_cast<TComponent*>(value) != nullptr) {
            PropertyDoesNotExist(name);
        }
        rest.remove_prefix(dot + 1);
    }
    if (const TPropInfo* property = target->ClassType()->FindProperty(rest)) {
        ReadPropertyValue(target, *property);
        return;
    }
    // The name and handled flag are swapped in and restored afterwards, so a defined property that
    // itself reads nested properties does not disturb the outer state.
    const std::string outerName = std::exchange(FPropName, std::string(rest));
    const bool outerHandled = std::exchange(FPropHandled, false);
    target->DefineProperties(*this);
    const bool handled = FPropHandled;
    FPropName = outerName;
    FPropHandled = outerHandled;
    if (!handled) {
        // The error names the full dotted name, not just its last part.
        PropertyDoesNotExist(name);
    }
}

void TReader::ReadPropertyValue(TPersistent* instance, const TPropInfo& property)
{
    // Object properties are exempt because a read-only one can still be filled in place as a
    // collection; ReadObject rejects nil and references for it.
    if (property.Kind() != TPropertyKind::Object && property.IsReadOnly()) {
        throw EReadError("Property " + property.Name() + " is read-only");
    }
    switch (property.Kind()) {
    case TPropertyKind::Object:
        ReadObject(instance, property);
        return;
    case TPropertyKind::Float: {
        const double value = ReadFloat();
        Guarded(property.Name(), [&] { property.SetFloat(*instance, value); });
        return;
    }
    case TPropertyKind::String: {
        const std::string value = ReadString();
        Guarded(property.Name(), [&] { property.SetString(*instance, value); });
        return;
    }
    default:
        ReadOrdinal(instance, property);
        return;
    }
}

void TReader::ReadOrdinal(TPersistent* instance, const TPropInfo& property)
{
    // Names gives the identifiers of enumeration and set values; the index of a name, matched
    // without regard to case, is its ordinal or bit.
    const auto& names = property.Names();
    const auto indexOfName = [&](std::string_view ident) -> std::int64_t {
        const auto found = std::find_if(names.begin(), names.end(),
                                        [ident](const std::string& name) { return SameText(name, ident); });
        if (found == names.end()) {
            InvalidPropertyValue(property.Name());
        }
        return found - names.begin();
    };
    std::int64_t value = 0;
    switch (property.Kind()) {
    case TPropertyKind::Boolean:
        value = ReadBoolean() ? 1 : 0;
        break;
    case TPropertyKind::Enumeration:
        value = indexOfName(ReadIdent());
        break;
    // Each member sets the bit at its name's index: with names {a, b, c}, the set {b, c} gives
    // 0b110 = 6.
    case TPropertyKind::Set: {
        std::uint64_t bits = 0;
        for (const std::string& member : ReadSet()) {
            const std::int64_t bit = indexOfName(member);
            // Indexes of 64 and above would shift past the 64-bit mask, so they are rejected.
            if (bit >= 64) {
                InvalidPropertyValue(property.Name());
            }
            bits |= std::uint64_t{1} << bit;
        }
        value = static_cast<std::int64_t>(bits);
        break;
    }
    default:
        // An identifier is accepted only when the property has an ident map and the next tag is
        // vaIdent; anything else must be an integer, or ReadInt64 fails.
        if (property.IdentMap() != nullptr && NextValue() == TValueType::vaIdent) {
            if (!property.IdentMap()->IdentToInt(ReadIdent(), value)) {
                InvalidPropertyValue(property.Name());
            }
        } else {
            value = ReadInt64();
        }
        break;
    }
    // The range check applies to every ordinal kind, including Boolean results and set masks.
    if (value < property.MinValue() || value > property.MaxValue()) {
        InvalidPropertyValue(property.Name());
    }
    Guarded(property.Name(), [&] { property.SetOrdinal(*instance, value); });
}

void TReader::ReadObject(TPersistent* instance, const TPropInfo& property)
{
    // NextValue only peeks, so each branch consumes the tag itself: through ReadCollection,
    // ReadValue or ReadIdent.
    switch (NextValue()) {
    case TValueType::vaCollection: {
        auto* collection = dynamic_cast<TCollection*>(property.GetObject(*instance));
        if (collection == nullptr) {
            InvalidPropertyValue(property.Name());
        }
        ReadCollection(collection);
        return;
    }
    case TValueType::vaNil:
        if (property.IsReadOnly()) {
            InvalidPropertyValue(property.Name());
        }
        ReadValue();
        Guarded(property.Name(), [&] { property.SetObject(*instance, nullptr); });
        return;
    case TValueType::vaIdent:
        if (property.IsReadOnly() || !property.ObjectClass()->InheritsFrom(TComponent::StaticClass())) {
            InvalidPropertyValue(property.Name());
        }
        // Component references are queued by name and set in ResolveFixups once the whole tree is
        // read.
        FFixups.push_back(TFixup{instance, &property, ReadIdent()});
        return;
    default:
        InvalidPropertyValue(property.Name());
    }
}

void TReader::ReadCollection(TCollection* collection)
{
    CheckValue(TValueType::vaCollection);
    EnterNesting();
    collection->BeginUpdate();
    try {
        // Existing items are cleared only when the stream holds at least one item; an empty list
        // leaves the collection as it was.
        if (!EndOfList()) {
            // References waiting in the items about to go would point nowhere.
            std::erase_if(FFixups, [collection](const TFixup& fixup) {
                // Fixups on the collection itself are kept; fixups on its items or objects beneath
                // them are dropped.
                return fixup.Instance != collection && LiesWithin(fixup.Instance, collection);
            });
            collection->Clear();
        }
        while (!EndOfList()) {
            if (IsIntegerTag(NextValue())) {
                ReadInt64();   // an item index some writers put first
            }
            TCollectionItem* item = Guarded(collection->GetNamePath(), [&] { return collection->Add(); });
            // Each item's properties sit in their own list, ended by a list end.
            ReadListBegin();
            while (!EndOfList()) {
                ReadProperty(item);
            }
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        // EndUpdate is paired with BeginUpdate on the failure path too, and the nesting is undone
        // before rethrowing.
        try {
            collection->EndUpdate();
        } catch (...) {
            // The read error is the one to report.
        }
        LeaveNesting();
        throw;
    }
    // On success, an EndUpdate failure is reported as a read error that names the collection.
    Guarded(collection->GetNamePath(), [&] { collection->EndUpdate(); });
    LeaveNesting();
}

void TReader::ResolveFixups()
{
    for (const TFixup& fixup : FFixups) {
        // A component outside the stream (a root not read with it) leaves
        // the property as it was.
        TComponent* target = FindReference(fixup.Path);
        // FindReference gives null for a path it cannot resolve.
        if (target == nullptr) {
            continue;
        }
        Guarded(fixup.Property->Name(), [&] { fixup.Property->SetObject(*fixup.Instance, target); });
    }
    FFixups.clear();
}

TComponent* TReader::FindReference(std::string_view path) const
{
    // Each dot-separated part is looked up among the components of the one before it; an empty
    // rest stops the walk.
    const auto walk = [](TComponent* from, std::string_view rest) -> TComponent* {
        while (from != nullptr && !rest.empty()) {
            const auto dot = rest.find('.');
            from = from->FindComponent(rest.substr(0, dot));
            rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
        }
        return from;
    };
    if (TComponent* found = walk(FRoot, path)) {
        return found;
    }
    // A path may start with the root's own name.
    const auto dot = path.find('.');
    // An unnamed root is never matched, so an empty first part cannot select it. Example: with
    // root "Form1", the path "Form1.Button1" walks "Button1" from the root.
    if (!FRoot->Name().empty() && SameText(path.substr(0, dot), FRoot->Name())) {
        return dot == std::string_view::npos ? FRoot : walk(FRoot, path.substr(dot + 1));
    }
    return nullptr;
}

std::uint8_t TReader::PeekByte()
{
    std::uint8_t byte = 0;
    ReadBytes(&byte, 1);
    // The stream is stepped back one byte so the next read sees that byte again.
    FStream.Seek(-1, soCurrent);
    return byte;
}

TValueType TReader::NextValue()
{
    const TValueType value = ReadValue();
    FStream.Seek(-1, soCurrent);
    return value;
}

TValueType TReader::ReadValue()
{
    std::uint8_t tag = 0;
    ReadBytes(&tag, 1);
    // Tags beyond kLastValueType are rejected before the cast, so no TValueType outside the
    // enumeration is ever produced.
    if (tag > kLastValueType) {
        throw EReadError("Invalid stream format");
    }
    return static_cast<TValueType>(tag);
}

void TReader::CheckValue(TValueType expected)
{
    if (ReadValue() != expected) {
        throw EReadError("Invalid stream format");
    }
}

std::int32_t TReader::ReadInteger()
{
    const std::int64_t value = ReadInt64();
    // Any integer width is read, then narrowed only when it fits: a vaInt64 value of 2^31 fails
    // here.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw EReadError("Integer value out of range");
    }
    return static_cast<std::int32_t>(value);
}

std::int64_t TReader::ReadInt64()
{
    unsigned char bytes[8];
    // The tag gives the width (1, 2, 4 or 8 bytes); reading through the narrow signed type
    // sign-extends, so vaInt16 bytes FE FF give -2.
    switch (ReadValue()) {
    case TValueType::vaInt8:
        ReadBytes(bytes, 1);
        return GetLittleEndian<std::int8_t>(bytes);
    case TValueType::vaInt16:
        ReadBytes(bytes, 2);
        return GetLittleEndian<std::int16_t>(bytes);
    case TValueType::vaInt32:
        ReadBytes(bytes, 4);
        return GetLittleEndian<std::int32_t>(bytes);
    case TValueType::vaInt64:
        ReadBytes(bytes, 8);
        return GetLittleEndian<std::int64_t>(bytes);
    default:
        throw EReadError("Invalid stream format: an integer was expected");
    }
}

double TReader::ReadFloat()
{
    // Integer tags are accepted and converted; vaDouble is followed by the eight little-endian
    // bytes of the double.
    if (NextValue() != TValueType::vaDouble) {
        return static_cast<double>(ReadInt64());
    }
    ReadValue();
    unsigned char bytes[8];
    ReadBytes(bytes, sizeof bytes);
    return std::bit_cast<double>(GetLittleEndian<std::uint64_t>(bytes));
}

std::string TReader::ReadString()
{
    CheckValue(TValueType::vaString);
    unsigned char length[4];
    ReadBytes(length, sizeof length);
    const auto size = GetLittleEndian<std::uint32_t>(length);
    // The declared length is checked against the bytes left before the buffer is allocated, so a
    // huge length fails without a huge allocation.
    CheckBytesLeft(size);
    std::string text(size, '\0');
    ReadBytes(text.data(), size);
    if (!IsValidUtf8(text)) {
        throw EReadError("Invalid text in stream: not UTF-8");
    }
    return text;
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case TValueType::vaFalse:
        return false;
    case TValueType::vaTrue:
        return true;
    default:
        throw EReadError("Invalid stream format: a Boolean was expected");
    }
}

std::string TReader::ReadIdent()
{
    switch (ReadValue()) {
    case TValueType::vaIdent:
        // True, False and nil have tags of their own, but they are returned as names so that
        // enumerations and ident maps can match them.
        return ReadStr();
    case TValueType::vaFalse:
        return "False";
    case TValueType::vaTrue:
        return "True";
    case TValueType::vaNil:
        return "nil";
    default:
        throw EReadError("Invalid stream format: an identifier was expected");
    }
}

std::vector<std::string> TReader::ReadSet()
{
    CheckValue(TValueType::vaSet);
    std::vector<std::string> members;
    // Member names run until an empty name, which ends the set.
    for (std::string member = ReadStr(); !member.empty(); member = ReadStr()) {
        members.push_back(std::move(member));
    }
    return members;
}

std::string TReader::ReadStr()
{
    // Short strings have a one-byte length (0 to 255) and no tag of their own.
    std::uint8_t length = 0;
    ReadBytes(&length, 1);
    std::string text(length, '\0');
    ReadBytes(text.data(), length);
    return text;
}

void TReader::SkipValue()
{
    unsigned char length[4];
    // Consumes exactly one value of any listed tag, including nested lists and collections,
    // without applying it.
    switch (ReadValue()) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
        return;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64:
    case TValueType::vaDouble:
        // The tag is put back so ReadFloat can read the number at whatever width it has.
        FStream.Seek(-1, soCurrent);
        ReadFloat();
        return;
    case TValueType::vaString:
    case TValueType::vaBinary: {
        ReadBytes(length, sizeof length);
        const auto size = GetLittleEndian<std::uint32_t>(length);
        CheckBytesLeft(size);
        FStream.Seek(size, soCurrent);
        return;
    }
    case TValueType::vaIdent:
        ReadStr();
        return;
    case TValueType::vaSet:
        // The tag is put back because ReadSet checks it again.
        FStream.Seek(-1, soCurrent);
        ReadSet();
        return;
    case TValueType::vaList:
        EnterNesting();
        while (!EndOfList()) {
            SkipValue();
        }
        ReadListEnd();
        LeaveNesting();
        return;
    case TValueType::vaCollection:
        EnterNesting();
        while (!EndOfList()) {
            if (IsIntegerTag(NextValue())) {
                ReadInt64();
            }
            ReadListBegin();
            while (!EndOfList()) {
                // Collection items hold name and value pairs up to their list end.
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        LeaveNesting();
        return;
    }
}

void TReader::DefineProperty(std::string_view name, const TReaderProc& readData, const TWriterProc&, bool)
{
    // Only the first matching definition that has a reader takes the value, with the name compared
    // without regard to case; the writer callback and the final flag are not used when reading.
    if (FPropHandled || !readData || !SameText(name, FPropName)) {
        return;
    }
    FPropHandled = true;
    readData(*this);
}

void TReader::DefineBinaryProperty(std::string_view name, const TStreamProc& readData, const TStreamProc&, bool)
{
    if (FPropHandled || !readData || !SameText(name, FPropName)) {
        return;
    }
    FPropHandled = true;
    // The payload is copied into its own memory stream, positioned at the start, so the callback
    // sees only those bytes.
    CheckValue(TValueType::vaBinary);
    unsigned char length[4];
    ReadBytes(length, sizeof length);
    const auto size = GetLittleEndian<std::uint32_t>(length);
    CheckBytesLeft(size);
    TMemoryStream bytes;
    bytes.SetSize(size);
    ReadBytes(bytes.Memory(), size);
    bytes.SetPosition(0);
    readData(bytes);
}

void TReader::ReadBytes(void* buffer, std::int64_t count)
{
    // Checked before ReadBuffer, so a short stream always raises EReadError.
    CheckBytesLeft(count);
    FStream.ReadBuffer(buffer, count);
}

void TReader::CheckBytesLeft(std::int64_t count) const
{
    if (count > FStream.Size() - FStream.Position()) {
        throw EReadError("Stream read error: the stream ends early");
    }
}

void TReader::EnterNesting()
{
    // Bounds recursion through nested components, collections and skipped lists; on failure the
    // counter is restored so it stays paired with LeaveNesting.
    if (++FNesting > kMaxStreamNesting) {
        --FNesting;
        throw EReadError("Stream nesting too deep");
    }
}

} // namespace plat
