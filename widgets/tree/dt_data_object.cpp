// The tree's data object: offered formats, rendering through the owner
// tree, the tree reference block, stored media and advise sinks.
#include "widgets/tree/dt_data_object.h"

#include "platform/streams.h"
#include "widgets/tree/base_data_tree.h"

#include <cstring>
#include <unistd.h>

namespace qel {

// The offered formats are read from the owner only here, so later changes in the tree's native
// formats do not reach this object; a null owner starts with an empty list.
TDTDataObject::TDTDataObject(TBaseDataTree* owner, bool forClipboard) : FOwner(owner), FForClipboard(forClipboard)
{
    if (FOwner != nullptr) {
        FOwner->GetNativeClipboardFormats(FFormatEtcArray);
    }
}

// Exceptions are swallowed because a destructor must not let them escape, and the clipboard may
// release the object at any time.
TDTDataObject::~TDTDataObject()
{
    // The clipboard let go of the object (another one replaced it): the
    // marks of the cut or copy go with it, unless the tree flushes.
    if (FForClipboard && FOwner != nullptr && !FOwner->TreeStates().Contains(tsClipboardFlushing)) {
        try {
            FOwner->CancelCutOrCopy();
        } catch (...) {
        }
    }
}

bool TDTDataObject::EqualFormatEtc(const plat::TFormatEtc& a, const plat::TFormatEtc& b)
{
    // ptd is compared by pointer, not by the device it describes; tymed only needs one shared bit,
    // so a request for TYMED_HGLOBAL | TYMED_ISTREAM matches an entry offering TYMED_HGLOBAL.
    return a.cfFormat == b.cfFormat && a.ptd == b.ptd && a.dwAspect == b.dwAspect && a.lindex == b.lindex &&
           (a.tymed & b.tymed) != 0;
}

int TDTDataObject::FindFormatEtc(const plat::TFormatEtc& format) const
{
    // Returns the first entry that EqualFormatEtc accepts, so a duplicate format with an
    // overlapping medium kind is found rather than added again.
    for (std::size_t i = 0; i < FFormatEtcArray.size(); ++i) {
        if (EqualFormatEtc(FFormatEtcArray[i], format)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TDTDataObject::TInternalStgMedium* TDTDataObject::FindInternalStgMedium(plat::CLIPFORMAT format)
{
    for (TInternalStgMedium& each : FInternalStgMediumArray) {
        if (each.Format == format) {
            return &each;
        }
    }
    return nullptr;
}

// All fields are copied first, and the switch then adjusts only what the medium kind needs; any
// error return leaves out partly filled.
plat::HRESULT TDTDataObject::ShareStgMedium(const plat::TStgMedium& in, plat::TStgMedium& out, bool copyInMedium,
                                            const std::shared_ptr<void>& holder)
{
    out.tymed = in.tymed;
    out.hGlobal = in.hGlobal;
    out.stream = in.stream;
    out.fileName.clear();
    out.unkForRelease = in.unkForRelease;
    switch (in.tymed) {
    case plat::TYMED_HGLOBAL:
        if (copyInMedium) {
            // The new block has the source's size and is zero-filled, and the bytes are copied
            // only when the source handle is not null.
            out.hGlobal = plat::GlobalAlloc(plat::GMEM_FIXED | plat::GMEM_ZEROINIT, plat::GlobalSize(in.hGlobal));
            if (!out.hGlobal) {
                return plat::E_OUTOFMEMORY;
            }
            if (in.hGlobal) {
                out.hGlobal->Bytes() = in.hGlobal->Bytes();
            }
        } else {
            // Without a copy, out refers to the same block, and holder (the data object) stays
            // alive until out's release object is let go.
            out.unkForRelease = holder;
        }
        break;
    case plat::TYMED_FILE:
        out.fileName = in.fileName;
        break;
    case plat::TYMED_ISTREAM:
    case plat::TYMED_ISTORAGE:
        break;
    case plat::TYMED_GDI:
    case plat::TYMED_MFPICT:
    case plat::TYMED_ENHMF:
        // Picture and metafile handles cannot be copied here, so only sharing through holder is
        // possible.
        if (copyInMedium) {
            return plat::DV_E_TYMED;
        }
        out.unkForRelease = holder;
        break;
    default:
        return plat::DV_E_TYMED;
    }
    return plat::S_OK;
}

plat::HRESULT TDTDataObject::GetData(const plat::TFormatEtc& format, plat::TStgMedium& medium)
{
    medium = plat::TStgMedium();
    const TTreeClipboardFormats& formats = TreeClipboardFormats();
    // This format is checked before QueryGetData because the reference block is answered even when
    // it is not in the offered list; the != 0 test stops a request for format 0 from matching an
    // unregistered reference format.
    if (format.cfFormat == formats.DTReference && formats.DTReference != 0) {
        // A flushed clipboard keeps no tree address, nor does a detached object.
        if (FOwner == nullptr || FOwner->TreeStates().Contains(tsClipboardFlushing)) {
            return plat::E_FAIL;
        }
        // The process id goes into the first 4 bytes and the tree's address into bytes 8 to 15, as
        // TreeReferenceSize describes.
        medium.hGlobal = plat::GlobalAlloc(plat::GHND | plat::GMEM_SHARE, TreeReferenceSize);
        const std::uint32_t process = static_cast<std::uint32_t>(getpid());
        const std::uint64_t address = reinterpret_cast<std::uintptr_t>(FOwner);
        std::memcpy(medium.hGlobal->Data(), &process, 4);
        std::memcpy(medium.hGlobal->Data() + 8, &address, 8);
        medium.tymed = plat::TYMED_HGLOBAL;
        return plat::S_OK;
    }
    try {
        const plat::HRESULT query = QueryGetData(format);
        if (query != plat::S_OK) {
            return query;
        }
        for (const plat::TFormatEtc& offered : FFormatEtcArray) {
            if (!EqualFormatEtc(offered, format)) {
                continue;
            }
            // Media stored through SetData take precedence over the tree's own rendering of the
            // same format.
            if (TInternalStgMedium* stored = FindInternalStgMedium(format.cfFormat)) {
                // shared_from_this throws when the object is not owned by a shared_ptr; the catch
                // below turns that into E_FAIL.
                return ShareStgMedium(stored->Medium, medium, false, shared_from_this());
            }
            if (FOwner == nullptr) {
                return plat::E_FAIL;
            }
            return FOwner->RenderOLEData(format, medium, FForClipboard);
        }
        return plat::DV_E_FORMATETC;
    } catch (...) {
        medium = plat::TStgMedium();
        return plat::E_FAIL;
    }
}

plat::HRESULT TDTDataObject::GetDataHere(const plat::TFormatEtc&, plat::TStgMedium&)
{
    return plat::E_NOTIMPL;
}

plat::HRESULT TDTDataObject::QueryGetData(const plat::TFormatEtc& format)
{
    plat::HRESULT result = plat::DV_E_FORMATETC;
    // Each offered entry with the requested format moves result through the checks in order
    // (tymed, aspect, index), so the code returned names the step where the last such entry
    // failed; a format that is not offered at all gives DV_E_FORMATETC.
    for (const plat::TFormatEtc& offered : FFormatEtcArray) {
        if (offered.cfFormat != format.cfFormat) {
            continue;
        }
        result = plat::DV_E_TYMED;
        if ((offered.tymed & format.tymed) == 0) {
            continue;
        }
        result = plat::DV_E_DVASPECT;
        if (offered.dwAspect != format.dwAspect) {
            continue;
        }
        if (offered.lindex == format.lindex) {
            return plat::S_OK;
        }
        result = plat::DV_E_LINDEX;
    }
    return result;
}

plat::HRESULT TDTDataObject::GetCanonicalFormatEtc(const plat::TFormatEtc&, plat::TFormatEtc&)
{
    return plat::DATA_S_SAMEFORMATETC;
}

plat::HRESULT TDTDataObject::SetData(const plat::TFormatEtc& format, plat::TStgMedium& medium, bool release)
{
    TInternalStgMedium* stored = nullptr;
    // An offered format that has no stored medium yet gets a new entry below; a format already
    // stored has its old medium released before it is replaced.
    if (FindFormatEtc(format) < 0) {
        FFormatEtcArray.push_back(format);
    } else {
        stored = FindInternalStgMedium(format.cfFormat);
    }
    if (stored == nullptr) {
        FInternalStgMediumArray.push_back(TInternalStgMedium{format.cfFormat, plat::TStgMedium()});
        stored = &FInternalStgMediumArray.back();
    } else {
        plat::ReleaseStgMedium(stored->Medium);
    }
    plat::HRESULT result = plat::S_OK;
    if (release) {
        // With release, the object takes ownership of the caller's medium as it is; otherwise it
        // keeps its own copy, and media kinds that cannot be copied leave an error in result.
        stored->Medium = medium;
    } else {
        result = ShareStgMedium(medium, stored->Medium, true, shared_from_this());
        // The object never holds on to itself.
        if (stored->Medium.unkForRelease.get() == static_cast<const void*>(this)) {
            stored->Medium.unkForRelease.reset();
        }
    }
    if (FAdviseHolder) {
        // Sinks hear of every store, including one whose copy failed.
        FAdviseHolder->SendOnDataChange(this, 0, 0);
    }
    return result;
}

plat::HRESULT TDTDataObject::EnumFormatEtc(plat::DWORD direction, std::shared_ptr<plat::IEnumFORMATETC>& formats)
{
    // Only the get direction has a list; any other direction returns OLE_S_USEREG and no
    // enumerator.
    if (direction != plat::DATADIR_GET) {
        formats.reset();
        return plat::OLE_S_USEREG;
    }
    formats = std::make_shared<plat::TFormatEnumerator>(FFormatEtcArray);
    return plat::S_OK;
}

plat::HRESULT TDTDataObject::DAdvise(const plat::TFormatEtc& format, plat::DWORD advf,
                                     std::shared_ptr<plat::IAdviseSink> sink, plat::DWORD& connection)
{
    if (!FAdviseHolder) {
        // The holder is created on the first advise only, so DUnadvise and EnumDAdvise treat a
        // missing holder as no connections.
        FAdviseHolder = std::make_unique<plat::TDataAdviseHolder>();
    }
    return FAdviseHolder->Advise(this, format, advf, std::move(sink), connection);
}

plat::HRESULT TDTDataObject::DUnadvise(plat::DWORD connection)
{
    if (!FAdviseHolder) {
        return plat::E_NOTIMPL;
    }
    return FAdviseHolder->Unadvise(connection);
}

plat::HRESULT TDTDataObject::EnumDAdvise(std::shared_ptr<plat::IEnumSTATDATA>& enumAdvise)
{
    if (!FAdviseHolder) {
        enumAdvise.reset();
        return plat::OLE_E_ADVISENOTSUPPORTED;
    }
    return FAdviseHolder->EnumAdvise(enumAdvise);
}

} // namespace qel
