// The tree's clipboard: copying and cutting the selection as a data object
// of the tree, marking and unmarking the nodes it holds, pasting tree data
// from any data object, and rendering "Data Tree Data".
#include "widgets/tree/base_data_tree.h"

#include "platform/controls/clipboard.h"
#include "platform/streams.h"
#include "widgets/tree/data_tree_errors.h"
#include "widgets/tree/dt_data_object.h"
#include "widgets/tree/tree_byte_streams.h"
#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace qel {

namespace {

plat::TFormatEtc TreeDataFormat(plat::DWORD tymed)
{
    // The tree's own data format, content aspect and every index (-1), on the media given.
    return plat::TFormatEtc{TreeClipboardFormats().DTData, nullptr, plat::DVASPECT_CONTENT, -1, tymed};
}

} // namespace

// ---- formats and data objects ----

void TBaseDataTree::SetClipboardFormats(const plat::TStrings& value)
{
    // The old formats go first; the new ones are added in the order they have in value.
    FClipboardFormats->Clear();
    for (int i = 0; i < value.Count(); ++i) {
        FClipboardFormats->Add(value.Get(i));
    }
}

void TBaseDataTree::GetNativeClipboardFormats(TFormatEtcArray& formats)
{
    // The formats registered for this tree class, given the tree's own format list, come first;
    // the user handler may then add to the same array.
    TClipboardFormatList::EnumerateFormats(ClassType(), formats, FClipboardFormats.get());
    DoGetUserClipboardFormats(formats);
}

void TBaseDataTree::DoGetUserClipboardFormats(TFormatEtcArray& formats)
{
    if (OnGetUserClipboardFormats) {
        OnGetUserClipboardFormats(this, formats);
    }
}

plat::HRESULT TBaseDataTree::DoRenderOLEData(const plat::TFormatEtc& formatEtcIn, plat::TStgMedium& medium,
                                             bool forClipboard)
{
    // Without a handler, or if the handler leaves the result unchanged, any other format fails
    // with E_FAIL.
    plat::HRESULT result = plat::E_FAIL;
    if (OnRenderOLEData) {
        OnRenderOLEData(this, formatEtcIn, medium, forClipboard, result);
    }
    return result;
}

std::shared_ptr<TDTDataObject> TBaseDataTree::MakeDataObject(bool forClipboard)
{
    auto object = std::make_shared<TDTDataObject>(this, forClipboard);
    // The tree holds its data objects only weakly. Dead entries are pruned on each creation, so
    // the list grows only with the live objects.
    std::erase_if(FDataObjects, [](const std::weak_ptr<TDTDataObject>& each) { return each.expired(); });
    FDataObjects.push_back(object);
    return object;
}

plat::HRESULT TBaseDataTree::RenderOLEData(const plat::TFormatEtc& formatEtcIn, plat::TStgMedium& medium,
                                           bool forClipboard)
{
    // Only the tree's own format on a global block or a stream is rendered here; any other request
    // goes to the OnRenderOLEData handler.
    const plat::DWORD media = formatEtcIn.tymed & (plat::TYMED_HGLOBAL | plat::TYMED_ISTREAM);
    if (formatEtcIn.cfFormat != TreeClipboardFormats().DTData || media == 0) {
        return DoRenderOLEData(formatEtcIn, medium, forClipboard);
    }
    medium = plat::TStgMedium();
    // The clipboard carries the marked cut or copy set and a drag carries the current selection,
    // both in tree order.
    const TNodeArray nodes = forClipboard ? GetSortedCutCopySet(true) : GetSortedSelection(true);
    auto stream = std::make_shared<TTreeWriteBuffer>();
    for (const PDataNode node : nodes) {
        WriteNode(*stream, node);
    }
    // When no node was written the request fails rather than hand out an empty medium.
    if (stream->Size() == 0) {
        return plat::E_FAIL;
    }
    // The stream form whenever a stream is among the media asked for; the
    // block form carries the byte count in front of the nodes.
    if ((media & plat::TYMED_ISTREAM) != 0) {
        stream->SetPosition(0);
        medium.tymed = plat::TYMED_ISTREAM;
        medium.stream = std::move(stream);
        return plat::S_OK;
    }
    // Example: nodes written as 120 bytes give a block of 124 bytes, whose first four bytes hold
    // 120, with the nodes following.
    medium.hGlobal = plat::GlobalAlloc(plat::GHND | plat::GMEM_SHARE, static_cast<std::size_t>(stream->Size()) + 4);
    if (!medium.hGlobal) {
        return plat::E_OUTOFMEMORY;
    }
    const std::int32_t count = static_cast<std::int32_t>(stream->Size());
    std::memcpy(medium.hGlobal->Data(), &count, 4);
    std::memcpy(medium.hGlobal->Data() + 4, stream->Data(), static_cast<std::size_t>(count));
    medium.tymed = plat::TYMED_HGLOBAL;
    return plat::S_OK;
}

TBaseDataTree* TBaseDataTree::GetTreeFromDataObject(const std::shared_ptr<plat::IDataObject>& dataObject)
{
    // No data object, or no registered reference format, gives no tree.
    if (!dataObject || TreeClipboardFormats().DTReference == 0) {
        return nullptr;
    }
    plat::TStgMedium medium;
    const plat::TFormatEtc format{TreeClipboardFormats().DTReference, nullptr, plat::DVASPECT_CONTENT, -1,
                                  plat::TYMED_HGLOBAL};
    if (dataObject->GetData(format, medium) != plat::S_OK) {
        return nullptr;
    }
    TBaseDataTree* tree = nullptr;
    // The reference block holds a process number in its first four bytes and a 64-bit address from
    // byte 8. The address is turned into a tree only when the number is the running process's id;
    // data from another program yields nullptr. After a successful GetData the medium is released
    // on every path.
    if (medium.tymed == plat::TYMED_HGLOBAL && plat::GlobalSize(medium.hGlobal) >= TreeReferenceSize) {
        std::uint32_t process = 0;
        std::uint64_t address = 0;
        std::memcpy(&process, medium.hGlobal->Data(), 4);
        std::memcpy(&address, medium.hGlobal->Data() + 8, 8);
        if (process == static_cast<std::uint32_t>(getpid())) {
            tree = reinterpret_cast<TBaseDataTree*>(static_cast<std::uintptr_t>(address));
        }
    }
    plat::ReleaseStgMedium(medium);
    return tree;
}

// ---- copy, cut, paste ----

void TBaseDataTree::MarkCutCopyNodes()
{
    if (GetSelectedCount() <= 0) {
        return;
    }
    for (const PDataNode node : GetSortedSelection(false)) {
        // Disabled nodes stay out of the cut or copy set.
        if (!node->States.Contains(vsDisabled)) {
            node->States.Include(vsCutOrCopy);
        }
    }
}

void TBaseDataTree::CopyToClipboard()
{
    if (GetSelectedCount() <= 0) {
        return;
    }
    // If the clipboard refuses the data object, no node is marked and the tree's state stays as it
    // was.
    if (plat::OleSetClipboard(MakeDataObject(true)) != plat::S_OK) {
        return;
    }
    MarkCutCopyNodes();
    // The marked nodes stay in the tree; CutToClipboard replaces this flag with cut pending.
    DoStateChange({tsCopyPending});
    if (HandleAllocated()) {
        Invalidate();
    }
}

void TBaseDataTree::CutToClipboard()
{
    if (ReadOnly() || GetSelectedCount() <= 0) {
        return;
    }
    if (plat::OleSetClipboard(MakeDataObject(true)) != plat::S_OK) {
        return;
    }
    MarkCutCopyNodes();
    // The marked nodes stay in the tree until a paste finishes the cut; the copy flag is cleared
    // so that only one of the two pending flags is set.
    DoStateChange({tsCutPending}, {tsCopyPending});
    if (HandleAllocated()) {
        Invalidate();
    }
}

plat::HRESULT TBaseDataTree::ReadClipboard(std::shared_ptr<plat::IDataObject>& data)
{
    return plat::OleGetClipboard(data);
}

bool TBaseDataTree::PasteFromClipboard()
{
    if (ReadOnly()) {
        return false;
    }
    std::shared_ptr<plat::IDataObject> data;
    if (ReadClipboard(data) != plat::S_OK || !data) {
        ShowDataTreeError("Clipboard operation failed.", 2007);
    }
    TBaseDataTree* source = GetTreeFromDataObject(data);
    // A tree in this same process with a cut pending is pasted by moving its nodes directly
    // instead of reading them from the stream.
    const bool optimized = source != nullptr && source->TreeStates().Contains(tsCutPending);
    const bool result = ProcessOLEData(source, data, FFocusedNode, FDefaultPasteMode, optimized);
    // A paste into the cutting tree itself moved the nodes: nothing is
    // left to delete, so the cut ends here.
    if (source == this) {
        DoStateChange({}, {tsCutPending});
    } else if (source != nullptr) {
        // For another tree, FinishCutOrCopy deletes that tree's still-marked nodes if a cut was
        // pending there, and clears its cut flag.
        source->FinishCutOrCopy();
    }
    return result;
}

void TBaseDataTree::EmptyOwnClipboard()
{
    // Another program's data on the clipboard stays.
    for (const std::weak_ptr<TDTDataObject>& each : FDataObjects) {
        // The weak entry is locked so the object stays alive during the check; only the first
        // match is taken off the clipboard.
        const std::shared_ptr<TDTDataObject> object = each.lock();
        if (object && plat::OleIsCurrentClipboard(object) == plat::S_OK) {
            plat::OleSetClipboard(nullptr);
            return;
        }
    }
}

void TBaseDataTree::CancelCutOrCopy()
{
    if (!FStates.Contains(tsCutPending) && !FStates.Contains(tsCopyPending)) {
        return;
    }
    // Every node, initialized or not, loses its mark, and both pending flags are cleared together.
    for (PDataNode run = GetFirstNoInit(); run != nullptr; run = GetNextNoInit(run)) {
        run->States.Exclude(vsCutOrCopy);
    }
    DoStateChange({}, {tsCutPending, tsCopyPending});
    // No repaint happens while the tree is being destroyed.
    if (HandleAllocated() && !IsDestroying()) {
        Invalidate();
    }
}

void TBaseDataTree::FinishCutOrCopy()
{
    // Only a pending cut deletes anything; after a copy the nodes stay and only the cut flag is
    // cleared.
    if (FStates.Contains(tsCutPending)) {
        PDataNode run = GetFirstNoInit();
        while (run != nullptr) {
            if (!run->States.Contains(vsCutOrCopy)) {
                run = GetNextNoInit(run);
                continue;
            }
            // The next node after run's subtree, taken before run goes.
            PDataNode next = run;
            // The climb stops at the first ancestor that has a next sibling. Example: run is the
            // last child of P and P has a sibling S, so next is S; if the climb reaches the root,
            // the walk ends. Marked nodes inside run's subtree go with run and are not visited.
            while (next != FRoot && next->fNextSibling == nullptr) {
                next = next->fParent;
            }
            next = next == FRoot ? nullptr : next->fNextSibling;
            DeleteNode(run, true);
            run = next;
        }
    }
    DoStateChange({}, {tsCutPending});
}

void TBaseDataTree::FlushClipboard()
{
    if (!FStates.Contains(tsCutPending) && !FStates.Contains(tsCopyPending)) {
        return;
    }
    // The flushing flag covers the flush and the cancel, and the finally part clears it even if
    // either one throws.
    DoStateChange({tsClipboardFlushing});
    TryFinally(
        [&] {
            plat::OleFlushClipboard();
            CancelCutOrCopy();
        },
        [&] { DoStateChange({}, {tsClipboardFlushing}); });
}

TNodeArray TBaseDataTree::GetSortedCutCopySet(bool resolve)
{
    // Nodes that carry vsCutOrCopy, in tree order; resolve is passed on unchanged.
    return NodesInTreeOrderWith(vsCutOrCopy, resolve);
}

std::uint32_t TBaseDataTree::CutCopyCount()
{
    std::uint32_t count = 0;
    for (PDataNode run = GetFirstCutCopy(); run != nullptr; run = GetNextCutCopy(run)) {
        ++count;
    }
    return count;
}

bool TBaseDataTree::ProcessOLEData(TBaseDataTree* source, const std::shared_ptr<plat::IDataObject>& dataObject,
                                   PDataNode targetNode, TDTNodeAttachMode mode, bool optimized)
{
    // A read-only tree takes nothing and says so.
    if (!dataObject || ReadOnly() ||
        dataObject->QueryGetData(TreeDataFormat(plat::TYMED_HGLOBAL | plat::TYMED_ISTREAM)) != plat::S_OK) {
        return false;
    }
    bool result = false;
    BeginUpdate();
    TryFinally(
        [&] {
            // A null target means the root.
            if (targetNode == nullptr) {
                targetNode = FRoot;
            }
            // The root has no siblings, so inserting before or after it becomes adding as its
            // first or last child.
            if (targetNode == FRoot) {
                if (mode == amInsertBefore) {
                    mode = amAddChildFirst;
                } else if (mode == amInsertAfter) {
                    mode = amAddChildLast;
                }
            }
            if (optimized && source != nullptr) {
                // While the source is dragging, its drag selection is moved; otherwise its cut or
                // copy set is.
                const TNodeArray nodes =
                    source->FStates.Contains(tsOLEDragging) ? source->FDragSelection : source->GetSortedCutCopySet(true);
                // The walk direction keeps the source order. Example: A, B, C with amAddChildFirst
                // are moved C, B, A, each landing first, which gives A, B, C; with amInsertAfter
                // the same reverse order leaves A, B, C after the target.
                const bool forwards = mode == amInsertBefore || mode == amAddChildLast;
                for (std::size_t i = 0; i < nodes.size(); ++i) {
                    const PDataNode node = nodes[forwards ? i : nodes.size() - 1 - i];
                    // A node is not moved when the target lies inside it, because a node cannot
                    // become its own descendant.
                    if (!HasAsParent(targetNode, node)) {
                        source->MoveTo(node, targetNode, mode, false);
                    }
                }
                result = true;
                return;
            }
            // Nodes read back into the tree they came from count as copies; nodes from elsewhere
            // count as additions.
            const TChangeReason reason = source == this ? crNodeCopied : crNodeAdded;
            plat::TStgMedium medium;
            if (dataObject->GetData(TreeDataFormat(plat::TYMED_HGLOBAL | plat::TYMED_ISTREAM), medium) !=
                plat::S_OK) {
                return;
            }
            // The block's own count, within the bytes that are there.
            std::unique_ptr<TTreeReadBlock> blockStream;
            plat::TStream* stream = nullptr;
            if (medium.tymed == plat::TYMED_ISTREAM && medium.stream) {
                stream = medium.stream.get();
            } else if (medium.tymed == plat::TYMED_HGLOBAL && plat::GlobalSize(medium.hGlobal) >= 4) {
                // The stored count is clamped to the bytes after the four-byte prefix. Example: a
                // 104-byte block leaves 100 available, so a stored count of 500 reads 100 bytes
                // and a negative count reads none.
                std::int32_t count = 0;
                std::memcpy(&count, medium.hGlobal->Data(), 4);
                const std::int64_t available = static_cast<std::int64_t>(plat::GlobalSize(medium.hGlobal)) - 4;
                blockStream = std::make_unique<TTreeReadBlock>(medium.hGlobal->Data() + 4,
                                                                     std::clamp<std::int64_t>(count, 0, available));
                stream = blockStream.get();
            }
            // When neither form is usable, the medium is released and nothing is added.
            if (stream == nullptr) {
                plat::ReleaseStgMedium(medium);
                return;
            }
            TryFinally(
                [&] {
                    // A damaged stream raises its error; the nodes read and
                    // announced before it stay.
                    PDataNode target = targetNode;
                    while (stream->Position() < stream->Size()) {
                        // Nodes are read one after another until the position reaches the stream's
                        // size.
                        const PDataNode node = AddNodeFromStream(*stream, 3, target, mode);
                        // A node the copying handler rejects is deleted again; an accepted one is
                        // announced and reported as a structure change.
                        if (DoNodeCopying(node, target)) {
                            DoNodeCopied(node);
                            StructureChange(node, reason);
                            // With amInsertAfter each next node goes after the one just added, so
                            // the stream's order is kept.
                            if (mode == amInsertAfter) {
                                target = node;
                            }
                        } else {
                            DeleteNode(node, true);
                        }
                    }
                    result = true;
                },
                [&] {
                    // The block reader points into the medium's memory, so it is dropped before
                    // the medium is released.
                    blockStream.reset();
                    plat::ReleaseStgMedium(medium);
                });
        },
        [&] { EndUpdate(); });
    return result;
}

} // namespace qel
