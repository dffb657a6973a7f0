// Node blocks of the data tree: making and freeing them, the root block,
// the user and internal data areas with their typed records, the data size
// and the subtree aggregates kept up the parents.
#include "widgets/tree/base_data_tree.h"

#include "widgets/tree/try_finally.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qel {

void TBaseDataTree::InitRootNode(std::size_t oldSize)
{
    const std::size_t size = NodeHeaderSize + FTotalInternalDataSize;
    // On the first call the block comes from calloc and is zeroed. Later calls use realloc, which
    // keeps the old header and internal areas. Its new tail is undefined, so it is zeroed below.
    void* block = FRoot == nullptr ? std::calloc(1, size) : std::realloc(FRoot, size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    FRoot = static_cast<PDataNode>(block);
    if (size > oldSize) {
        std::memset(reinterpret_cast<std::byte*>(FRoot) + oldSize, 0, size - oldSize);
    }
    FRootSize = size;
    // The root is its own previous and next sibling, and its parent is the tree object itself.
    // TreeFromNode and AdjustTotalCount find the top of the tree by these two marks.
    FRoot->fPrevSibling = FRoot;
    FRoot->fNextSibling = FRoot;
    FRoot->fParent = reinterpret_cast<PDataNode>(this);
    FRoot->States = {vsInitialized, vsExpanded, vsHasChildren, vsVisible};
    FRoot->fNodeHeight = FDefaultNodeHeight;
    FRoot->TotalHeight = FDefaultNodeHeight;
    FRoot->TotalCount = 1;
    FRoot->Align = 50;
}

// Returns the byte offset of the new area from the start of a node block. Each area is rounded up
// to a multiple of 8, so the offsets stay 8-aligned. For example, the first request of 4 bytes
// gets offset NodeHeaderSize and grows the total by 8. A second request then starts at
// NodeHeaderSize + 8.
std::uint32_t TBaseDataTree::AllocateInternalDataArea(std::uint32_t size)
{
    TreeAssert(FRoot->FirstChild == nullptr && FNodeStore.BlocksInUse() == 0,
               "Internal data allocation must be done before any node is created.");
    const std::uint32_t offset = static_cast<std::uint32_t>(NodeHeaderSize) + FTotalInternalDataSize;
    const std::uint64_t grown = std::uint64_t{FTotalInternalDataSize} + ((std::uint64_t{size} + 7) & ~std::uint64_t{7});
    // The total is checked in 64 bits before narrowing, so a huge request cannot wrap the 32-bit
    // total.
    if (grown > INT_MAX) {
        throw std::bad_alloc();
    }
    const std::size_t oldSize = FRootSize;
    FTotalInternalDataSize = static_cast<std::uint32_t>(grown);
    InitRootNode(oldSize);
    return offset;
}

void TBaseDataTree::DoGetNodeDataSize(int& size)
{
    // 8 bytes is the default user area; the handler may change it.
    size = 8;
    if (OnGetNodeDataSize) {
        OnGetNodeDataSize(this, size);
    }
}

int TBaseDataTree::EnsureNodeDataSize()
{
    // A negative FNodeDataSize means the size is not settled yet. ChangeNodeDataLayout stores -1
    // for that.
    if (FNodeDataSize >= 0) {
        return FNodeDataSize;
    }
    // While designing, 8 is returned without being stored, so the handler is asked later at run
    // time.
    if (Designing()) {
        return 8;
    }
    int size = FNodeDataSize;
    DoGetNodeDataSize(size);
    // A negative answer from the handler is stored as 0. Later calls then return it without asking
    // again.
    FNodeDataSize = std::max(size, 0);
    return FNodeDataSize;
}

PDataNode TBaseDataTree::MakeNewNode()
{
    const std::size_t blockSize =
        NodeHeaderSize + static_cast<std::size_t>(EnsureNodeDataSize()) + FTotalInternalDataSize;
    // The block size can change only while no block is in use, so every live node has the same
    // block size.
    if (FNodeStore.BlocksInUse() == 0) {
        FNodeStore.SetBlockSize(blockSize);
    }
    auto* node = static_cast<PDataNode>(FNodeStore.Allocate());
    node->TotalCount = 1;
    node->fNodeHeight = FDefaultNodeHeight;
    node->TotalHeight = FDefaultNodeHeight;
    // A new node is visible but not initialised.
    node->States = {vsVisible};
    node->Align = 50;
    return node;
}

// Each tree field that may point at a node. ForgetNode and ForgetAllNodes clear them through these
// addresses.
std::array<PDataNode*, 13> TBaseDataTree::NodeReferences()
{
    return {&FFocusedNode,    &FLastSelected,  &FHotNode,          &FDropTargetNode,
            &FLastChangedNode, &FLastStructureChangeNode, &FRangeAnchor, &FNextNodeToSelect,
            &FLastHitInfo.HitNode,    &FLastSearchNode, &FHeightTrackNode, &FLastDragTarget,
            &FTreeViewItem};
}

void TBaseDataTree::ForgetNode(PDataNode node)
{
    // The next node to select is first moved to a neighbour. The loop below then clears it only if
    // the move left it still on node.
    if (FNextNodeToSelect == node) {
        UpdateNextNodeToSelect(node);
    }
    for (PDataNode* reference : NodeReferences()) {
        if (*reference == node) {
            *reference = nullptr;
        }
    }
}

void TBaseDataTree::ForgetAllNodes()
{
    for (PDataNode* reference : NodeReferences()) {
        *reference = nullptr;
    }
}

void TBaseDataTree::UpdateNextNodeToSelect(PDataNode node)
{
    const TDTSelectionOptions options = FOptions->SelectionOptions();
    if (!options.Contains(toAlwaysSelectNode) && !options.Contains(toSelectNextNodeOnRemoval)) {
        return;
    }
    // The next sibling is preferred, then the previous one, then the parent. The root is never
    // chosen as the parent.
    if (node->fNextSibling != nullptr) {
        FNextNodeToSelect = node->fNextSibling;
    } else if (node->fPrevSibling != nullptr) {
        FNextNodeToSelect = node->fPrevSibling;
    } else {
        FNextNodeToSelect = node->fParent == FRoot ? nullptr : node->fParent;
    }
}

void TBaseDataTree::ResetRangeAnchor()
{
    FRangeAnchor = FFocusedNode;
    FLastSelectionLevel = -1;
}

void TBaseDataTree::DoFreeNode(PDataNode node)
{
    ForgetNode(node);
    try {
        // OnFreeNode runs only for nodes that were initialised or flagged as needing the call.
        if (OnFreeNode &&
            (node->States.Contains(vsInitialized) || node->States.Contains(vsOnFreeNodeCallRequired))) {
            OnFreeNode(this, node);
        }
    } catch (...) {
        // Only the first exception of a freeing run is kept. The node is still freed, so a
        // throwing handler cannot leak blocks.
        if (!FFreeNodeError) {
            FFreeNodeError = std::current_exception();
        }
    }
    // A typed record is destroyed only when the flag marks it as constructed.
    if (FRecordType != nullptr && node->States.Contains(vsOnFreeNodeCallRequired)) {
        FRecordType->Destroy(node->Data());
    }
    node->ReleaseData();
    FNodeStore.Free(node);
    // The selection is repaired at once only outside BeginUpdate/EndUpdate.
    if (FUpdateCount == 0) {
        EnsureNodeSelected(true);
    }
}

void* TBaseDataTree::TouchNodeData(PDataNode node)
{
    // A typed record is constructed on first access, only while the node lacks
    // vsOnFreeNodeCallRequired.
    if (FRecordType != nullptr && !node->States.Contains(vsOnFreeNodeCallRequired)) {
        FRecordType->Construct(node->Data());
    }
    return node->GetData();
}

void* TBaseDataTree::GetNodeData(PDataNode node)
{
    if (node == nullptr) {
        return nullptr;
    }
    // The assert comes after the null check, so a null node never trips it.
    TreeAssert(FNodeDataSize > 0, "NodeDataSize not initialized.");
    if (node == FRoot) {
        return nullptr;
    }
    return TouchNodeData(node);
}

void TBaseDataTree::CheckPointerSlot() const
{
    // A pointer or interface needs 8 bytes of user data. It cannot share a node with a typed
    // record.
    if (FNodeDataSize < 8) {
        throw EAssertionFailed(std::string(ClassName()) +
                               ": Cannot set initial user data because there is not enough user data space allocated.");
    }
    if (FRecordType != nullptr) {
        throw EAssertionFailed(std::string(ClassName()) + ": Cannot set user data of nodes that hold typed records.");
    }
}

void TBaseDataTree::SetNodeData(PDataNode node, void* userData)
{
    TreeAssert(node != nullptr && node != FRoot, "Node must neither be nil nor the root node.");
    CheckPointerSlot();
    node->SetData(userData);
}

void TBaseDataTree::SetNodeInterface(PDataNode node, const std::shared_ptr<void>& userData)
{
    TreeAssert(node != nullptr && node != FRoot, "Node must neither be nil nor the root node.");
    CheckPointerSlot();
    node->SetData(userData);
}

std::shared_ptr<void> TBaseDataTree::NodeInterface(PDataNode node) const
{
    return node != nullptr && node != FRoot ? node->GetInterfaceData() : nullptr;
}

PDataNode TBaseDataTree::AddChildHolding(PDataNode parent, const std::shared_ptr<void>& userData)
{
    // AddChild may return null. In that case nothing is stored and no reference is held.
    const PDataNode node = AddChild(parent, nullptr);
    // A read-only tree makes no node and so keeps no reference.
    if (node != nullptr && userData) {
        SetNodeInterface(node, userData);
    }
    return node;
}

TBaseDataTree* TBaseDataTree::TreeFromNode(PDataNode node)
{
    TreeAssert(node != nullptr, "Node must not be nil.");
    // Walks up until it reaches the node that is its own next sibling, which is the root. The
    // root's parent field holds the tree.
    while (node->fNextSibling != node) {
        node = node->fParent;
    }
    return reinterpret_cast<TBaseDataTree*>(node->fParent);
}

void TBaseDataTree::SetNodeDataSize(int value)
{
    ChangeNodeDataLayout(value, nullptr);
}

void TBaseDataTree::ChangeNodeDataLayout(int size, const TNodeRecordType* recordType)
{
    // Any size below -1 becomes -1, meaning the size is asked for again on next use.
    size = std::max(size, -1);
    if (size == FNodeDataSize && recordType == FRecordType) {
        return;
    }
    // With no nodes, the new layout is simply stored.
    if (FRoot->FirstChild == nullptr) {
        FNodeDataSize = size;
        FRecordType = recordType;
        return;
    }
    // The nodes are made anew with the new layout, also in a read-only or
    // loading tree: no node may keep a block smaller than the new size.
    const std::uint32_t count = FRoot->fChildCount;
    const bool wasReadOnly = ReadOnly();
    // Read-only is lifted so that Clear and SetRootNodeCount can remove and make nodes.
    FOptions->InternalSetMiscOptions(FOptions->MiscOptions() - TDTMiscOptions{toReadOnly});
    TryFinally(
        [&] {
            // The layout is set in the finally step, so it changes even if Clear throws. Only the
            // top-level count is restored; the children are not rebuilt.
            TryFinally([&] { Clear(); },
                       [&] {
                           FNodeDataSize = size;
                           FRecordType = recordType;
                       });
            SetRootNodeCount(count);
        },
        [&] {
            if (wasReadOnly) {
                FOptions->InternalSetMiscOptions(FOptions->MiscOptions() + TDTMiscOptions{toReadOnly});
            }
        });
}

void TBaseDataTree::AdjustTotalCount(PDataNode node, std::int64_t value, bool relative)
{
    // For example, TotalCount 5 and an absolute value of 3 give -2. That difference is added to
    // node and to every ancestor up to and including the root.
    const std::int64_t difference = relative ? value : value - node->TotalCount;
    if (difference == 0) {
        return;
    }
    const auto* const tree = reinterpret_cast<PDataNode>(this);
    // The loop ends at the tree pointer, which is the root's parent.
    for (PDataNode run = node; run != tree; run = run->fParent) {
        run->TotalCount = static_cast<std::uint32_t>(run->TotalCount + difference);
    }
}

void TBaseDataTree::AdjustTotalHeight(PDataNode node, std::int64_t value, bool relative)
{
    const std::int64_t difference = relative ? value : value - node->TotalHeight;
    if (difference != 0) {
        for (PDataNode run = node;;) {
            run->TotalHeight += difference;
            // Propagation stops at an invisible node, at the root, or below a collapsed parent. A
            // collapsed parent's total excludes its children, so its ancestors are unchanged.
            if (!run->States.Contains(vsVisible) || run == FRoot || run->fParent == nullptr ||
                !run->fParent->States.Contains(vsExpanded)) {
                break;
            }
            run = run->fParent;
        }
    }
    // Heights measured during a paint reach the range at once: a scroll to
    // the end then goes all the way.
    UpdateVerticalRange();
}

std::int64_t TBaseDataTree::EffectiveOwnHeight(PDataNode node) const
{
    // A filtered node adds nothing to the heights.
    return GetEffectivelyFiltered(node) ? 0 : node->fNodeHeight;
}

void TBaseDataTree::FixupTotalCount(PDataNode node)
{
    // Post-order visits children before their parent, so each child's total is already right when
    // it is summed.
    ForEachPostOrder(node, [](PDataNode each) {
        each->TotalCount = 1;
        for (PDataNode child = each->FirstChild; child != nullptr; child = child->fNextSibling) {
            each->TotalCount += child->TotalCount;
        }
    });
}

void TBaseDataTree::FixupTotalHeight(PDataNode node)
{
    ForEachPostOrder(node, [this](PDataNode each) {
        // The root counts its own height even when filtered. Other nodes count 0 when filtered,
        // and they count only visible children, and only while expanded.
        each->TotalHeight = each == FRoot ? each->fNodeHeight : EffectiveOwnHeight(each);
        if (!each->States.Contains(vsExpanded)) {
            return;
        }
        for (PDataNode child = each->FirstChild; child != nullptr; child = child->fNextSibling) {
            if (child->States.Contains(vsVisible)) {
                each->TotalHeight += child->TotalHeight;
            }
        }
    });
}

} // namespace qel
