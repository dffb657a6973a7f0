// Clipboard formats, memory blocks, media, advise holders and the block
// data object.
#include "platform/controls/data_object.h"

#include "platform/messages.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

// Upper bound (1 GiB) on any block: GlobalAlloc answers nullptr above it, and GetDataBlock reads
// no stream remainder longer than this.
constexpr std::size_t MaxBlockSize = std::size_t{1} << 30;

// The formats marked by KeepClipboardFormatInProcess; every read and write of the list holds the
// mutex.
struct TInProcessFormats {
    std::mutex Lock;
    std::vector<CLIPFORMAT> Formats;
};

TInProcessFormats& InProcessFormats()
{
    // A function-local static is built once, on first use, and C++ makes that first construction
    // thread-safe.
    static TInProcessFormats formats;
    return formats;
}

} // namespace

CLIPFORMAT RegisterClipboardFormat(const std::string& name)
{
    // Formats share the numbering of registered window messages, so a name gives the same number
    // as RegisterWindowMessage gives it.
    return static_cast<CLIPFORMAT>(RegisterWindowMessage(name));
}

std::string GetClipboardFormatName(CLIPFORMAT format)
{
    return RegisteredMessageName(format);
}

void KeepClipboardFormatInProcess(CLIPFORMAT format)
{
    TInProcessFormats& kept = InProcessFormats();
    const std::lock_guard<std::mutex> guard(kept.Lock);
    // Format 0 is never kept, and a format already kept is not added again, so each format appears
    // at most once.
    if (format != 0 && std::find(kept.Formats.begin(), kept.Formats.end(), format) == kept.Formats.end()) {
        kept.Formats.push_back(format);
    }
}

bool IsClipboardFormatInProcess(CLIPFORMAT format)
{
    TInProcessFormats& kept = InProcessFormats();
    const std::lock_guard<std::mutex> guard(kept.Lock);
    return std::find(kept.Formats.begin(), kept.Formats.end(), format) != kept.Formats.end();
}

// The flags are not read: every block is a value-initialized vector, so it starts zero-filled;
// size 0 gives an empty block, not nullptr.
HGLOBAL GlobalAlloc(unsigned, std::size_t size)
{
    if (size > MaxBlockSize) {
        return nullptr;
    }
    return std::make_shared<TGlobalMemory>(size);
}

void* GlobalLock(const HGLOBAL& block)
{
    // Locking only hands out the bytes; nothing is pinned, and a null block gives nullptr.
    return block ? block->Data() : nullptr;
}

bool GlobalUnlock(const HGLOBAL& block)
{
    // There is nothing to undo, so this only reports whether a block was given.
    return block != nullptr;
}

std::size_t GlobalSize(const HGLOBAL& block)
{
    return block ? block->Size() : 0;
}

// Blocks are shared_ptr, so dropping the argument drops one reference; the bytes live on while the
// clipboard or a data object still holds the block.
HGLOBAL GlobalFree(HGLOBAL)
{
    return nullptr;
}

HGLOBAL TextToUnicodeBlock(const std::string& utf8)
{
    const std::u16string text = Utf8ToUtf16(utf8);
    // Two bytes per UTF-16 unit plus one unit for the NUL, which the zero-filled block already
    // holds: "ab" is 2 units, 6 bytes, 61 00 62 00 00 00.
    HGLOBAL block = GlobalAlloc(GHND, (text.size() + 1) * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The low byte goes first whatever the host's byte order, giving the little-endian layout
        // CF_UNICODETEXT uses.
        block->Data()[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        block->Data()[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return block;
}

HGLOBAL TextToAnsiBlock(const std::string& utf8)
{
    const std::string text = Utf8ToAnsi(utf8);
    // One byte more than the text, so the zero-filled last byte terminates it.
    HGLOBAL block = GlobalAlloc(GHND, text.size() + 1);
    std::memcpy(block->Data(), text.data(), text.size());
    return block;
}

std::string UnicodeBlockToText(const HGLOBAL& block)
{
    std::u16string text;
    // Halving drops an odd trailing byte; the loop stops at the first NUL unit or at the block's
    // end, so an unterminated block still converts whole.
    const std::size_t units = GlobalSize(block) / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(block->Data()[2 * i] | (block->Data()[2 * i + 1] << 8));
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return Utf16ToUtf8(text);
}

std::string AnsiBlockToText(const HGLOBAL& block)
{
    const std::size_t size = GlobalSize(block);
    const char* bytes = reinterpret_cast<const char*>(GlobalLock(block));
    // The text ends at the first NUL or at the block's end; a null block gives empty text.
    const std::size_t length = bytes ? std::find(bytes, bytes + size, '\0') - bytes : 0;
    return AnsiToUtf8(std::string_view(bytes ? bytes : "", length));
}

void ReleaseStgMedium(TStgMedium& medium)
{
    // Assigning a fresh medium drops every reference it held (block, stream, holder); what others
    // still share survives.
    medium = TStgMedium();
}

HRESULT TDataAdviseHolder::Advise(IDataObject* object, const TFormatEtc& format, DWORD advf,
                                  std::shared_ptr<IAdviseSink> sink, DWORD& connection)
{
    if (!sink) {
        return E_INVALIDARG;
    }
    (void)object;
    // Connection numbers start at 1 and grow by one per Advise, so Unadvise of an already removed
    // number finds nothing and answers OLE_E_NOCONNECTION.
    connection = FNextId++;
    FConnections.push_back(TStatData{format, advf, std::move(sink), connection});
    return S_OK;
}

HRESULT TDataAdviseHolder::Unadvise(DWORD connection)
{
    const auto erased =
        std::erase_if(FConnections, [&](const TStatData& each) { return each.dwConnection == connection; });
    return erased > 0 ? S_OK : OLE_E_NOCONNECTION;
}

HRESULT TDataAdviseHolder::EnumAdvise(std::shared_ptr<IEnumSTATDATA>& enumAdvise)
{
    // The enumerator takes its own copy of the list, so later Advise or Unadvise calls do not
    // change a walk already started.
    enumAdvise = std::make_shared<TListEnumerator<TStatData>>(FConnections);
    return S_OK;
}

HRESULT TDataAdviseHolder::SendOnDataChange(IDataObject* object, DWORD, DWORD)
{
    // The loop walks a copy, so a sink that calls Advise or Unadvise inside OnDataChange does not
    // disturb it.
    const std::vector<TStatData> connections = FConnections;
    for (const TStatData& connection : connections) {
        TStgMedium medium;
        // Sinks that asked for ADVF_NODATA, and every sink when no object is given, get an empty
        // medium.
        if ((connection.advf & ADVF_NODATA) == 0 && object != nullptr) {
            object->GetData(connection.formatetc, medium);
        }
        connection.pAdvSink->OnDataChange(connection.formatetc, medium);
    }
    return S_OK;
}

void TBlockDataObject::Add(CLIPFORMAT format, HGLOBAL block)
{
    // Any earlier block of the format is removed before appending, so each format is stored once
    // and a replaced one moves to the end of the enumeration order.
    std::erase_if(FBlocks, [&](const TBlock& each) { return each.Format == format; });
    FBlocks.push_back(TBlock{format, std::move(block)});
}

HRESULT TBlockDataObject::GetData(const TFormatEtc& format, TStgMedium& medium)
{
    // The medium is reset first, so every failure leaves it empty.
    medium = TStgMedium();
    const HRESULT found = QueryGetData(format);
    if (found != S_OK) {
        return found;
    }
    for (const TBlock& block : FBlocks) {
        if (block.Format == format.cfFormat) {
            medium.tymed = TYMED_HGLOBAL;
            // The medium shares the stored block rather than a copy: writing through it changes
            // what later callers read.
            medium.hGlobal = block.Data;
            return S_OK;
        }
    }
    return DV_E_FORMATETC;
}

HRESULT TBlockDataObject::GetDataHere(const TFormatEtc&, TStgMedium&)
{
    return E_NOTIMPL;
}

HRESULT TBlockDataObject::QueryGetData(const TFormatEtc& format)
{
    for (const TBlock& block : FBlocks) {
        if (block.Format != format.cfFormat) {
            continue;
        }
        // Medium, aspect and index are checked only for a stored format; an unknown format answers
        // DV_E_FORMATETC whatever else it asks.
        if ((format.tymed & TYMED_HGLOBAL) == 0) {
            return DV_E_TYMED;
        }
        if (format.dwAspect != DVASPECT_CONTENT) {
            return DV_E_DVASPECT;
        }
        // Only the whole content, lindex -1, is offered.
        return format.lindex == -1 ? S_OK : DV_E_LINDEX;
    }
    return DV_E_FORMATETC;
}

HRESULT TBlockDataObject::GetCanonicalFormatEtc(const TFormatEtc&, TFormatEtc&)
{
    return DATA_S_SAMEFORMATETC;
}

HRESULT TBlockDataObject::SetData(const TFormatEtc& format, TStgMedium& medium, bool release)
{
    if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal) {
        return DV_E_TYMED;
    }
    HGLOBAL block = medium.hGlobal;
    // Without release the caller keeps its block, so the bytes are copied into a new one that
    // later writes to the caller's block do not reach.
    if (!release) {
        block = GlobalAlloc(GHND, medium.hGlobal->Size());
        block->Bytes() = medium.hGlobal->Bytes();
    }
    Add(format.cfFormat, std::move(block));
    // With release the object took the block itself; emptying the medium leaves the caller no
    // reference to it.
    if (release) {
        ReleaseStgMedium(medium);
    }
    // Watchers are told after the block is stored, so a sink that renders the data sees the new
    // block.
    FAdvise.SendOnDataChange(this, 0, 0);
    return S_OK;
}

HRESULT TBlockDataObject::EnumFormatEtc(DWORD direction, std::shared_ptr<IEnumFORMATETC>& formats)
{
    // Only the formats for reading are listed; for DATADIR_SET the answer is OLE_S_USEREG with no
    // enumerator.
    if (direction != DATADIR_GET) {
        formats.reset();
        return OLE_S_USEREG;
    }
    std::vector<TFormatEtc> list;
    for (const TBlock& block : FBlocks) {
        list.push_back(TFormatEtc{block.Format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    }
    formats = std::make_shared<TFormatEnumerator>(std::move(list));
    return S_OK;
}

HRESULT TBlockDataObject::DAdvise(const TFormatEtc& format, DWORD advf, std::shared_ptr<IAdviseSink> sink,
                                  DWORD& connection)
{
    return FAdvise.Advise(this, format, advf, std::move(sink), connection);
}

HRESULT TBlockDataObject::DUnadvise(DWORD connection)
{
    return FAdvise.Unadvise(connection);
}

HRESULT TBlockDataObject::EnumDAdvise(std::shared_ptr<IEnumSTATDATA>& enumAdvise)
{
    return FAdvise.EnumAdvise(enumAdvise);
}

HGLOBAL GetDataBlock(IDataObject& object, CLIPFORMAT format)
{
    TStgMedium medium;
    // The stream is asked for only when HGLOBAL fails: an object offering only a stream fails the
    // first GetData and answers the second.
    if (object.GetData(TFormatEtc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, medium) != S_OK &&
        object.GetData(TFormatEtc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, medium) != S_OK) {
        return nullptr;
    }
    HGLOBAL block;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        // The bytes are copied, so the returned block belongs to the caller alone and not to the
        // object.
        block = GlobalAlloc(GHND, medium.hGlobal->Size());
        block->Bytes() = medium.hGlobal->Bytes();
    } else if (medium.tymed == TYMED_ISTREAM && medium.stream) {
        TStream& stream = *medium.stream;
        // Reads from the stream's current position to its end; a negative remainder or one above 1
        // GiB leaves the block null.
        const std::int64_t size = stream.Size() - stream.Position();
        if (size >= 0 && static_cast<std::uint64_t>(size) <= MaxBlockSize) {
            block = GlobalAlloc(GHND, static_cast<std::size_t>(size));
            const std::int64_t got = stream.Read(block->Data(), size);
            // The block is cut to the bytes actually read; a negative read count gives an empty
            // block.
            block->Bytes().resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
        }
    }
    ReleaseStgMedium(medium);
    return block;
}

} // namespace plat
