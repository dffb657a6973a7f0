// Data transfer: clipboard blocks with the two text formats standing in for
// each other and formats registered by name; a data object of ours on the
// clipboard (formats, get, query, enumerate; flushing renders all and lets
// it go); the host's part for other programs; drag and drop with drop
// targets per window, the nested drag loop, effects and a drag picture.
#include "tests/platform/controls/controls_fixture.h"

#include "platform/canvas/pixel_surface.h"
#include "platform/controls/clipboard.h"
#include "platform/controls/drag_drop.h"
#include "platform/controls/window_input.h"
#include "platform/streams.h"

#include <cstring>

namespace plat::test {
namespace {

using TDataTransferTest = TControlsTest;

// Copies the bytes into a new movable, zero-filled block (GHND) for the caller to put on the
// clipboard or in a medium.
HGLOBAL BlockOf(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    return block;
}

// Reads the block's whole size, so a terminating zero stored in the block stays in the string, as
// the CF_TEXT checks below expect; a null block reads as the empty string.
std::string BytesOf(const HGLOBAL& block)
{
    return block ? std::string(reinterpret_cast<const char*>(block->Data()), block->Size()) : std::string();
}

TEST_F(TDataTransferTest, TheClipboardTakesBlocksAndTheTextFormatsStandInForEachOther)
{
    // Setting Unicode text makes both text formats available, with CF_UNICODETEXT offered first
    // and CF_TEXT standing in for it.
    ASSERT_TRUE(SetClipboardText("aä€"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // The single-byte form holds one byte a character plus the terminating zero, so three
    // characters come back as four bytes.
    EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), std::string("a\xE4\x80\0", 4)) << "Windows-1252";
    EXPECT_EQ(GetClipboardText(), "aä€");
    EXPECT_EQ(Host.OfferedFormats(), (std::vector<std::uint16_t>{CF_UNICODETEXT, CF_TEXT}));

    // Registered formats are numbered from 0xC000 up, above the predefined ones; registering the
    // same name again, in any letter case, returns the same number, and the name keeps the
    // spelling it was first registered with.
    const CLIPFORMAT custom = RegisterClipboardFormat("Data Tree Data");
    EXPECT_GE(custom, 0xC000);
    EXPECT_EQ(RegisterClipboardFormat("data tree data"), custom) << "names compare without case";
    EXPECT_EQ(GetClipboardFormatName(custom), "Data Tree Data");
    // A predefined format has no registered name, so its name is the empty string.
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT), "");
    // Opening with owner 0 works once; a second open before CloseClipboard fails.
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_FALSE(OpenClipboard(0)) << "opened once at a time";
    // EmptyClipboard drops the text set above, so only the two blocks put in afterwards are on the
    // clipboard.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_NE(SetClipboardData(custom, BlockOf("nodes")), nullptr);
    EXPECT_NE(SetClipboardData(CF_TEXT, BlockOf(std::string("plain\0", 6))), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(BytesOf(GetClipboardData(custom)), "nodes");
    EXPECT_EQ(GetClipboardText(), "plain");
    // Enumeration starts from 0, walks the formats in the order they were put in and ends with 0;
    // CF_UNICODETEXT, standing in for the CF_TEXT block, comes last and counts as a third format.
    EXPECT_EQ(EnumClipboardFormats(0), custom);
    EXPECT_EQ(EnumClipboardFormats(custom), CF_TEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), CF_UNICODETEXT);
    EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), 0);
    EXPECT_EQ(CountClipboardFormats(), 3);
    // Outside an Open/Close pair SetClipboardData returns null and stores nothing.
    EXPECT_EQ(SetClipboardData(custom, BlockOf("x")), nullptr) << "refused while the clipboard is closed";
}

TEST_F(TDataTransferTest, TheOwnerHearsWhenSomebodyElseEmptiesTheClipboard)
{
    TForm* form = NewForm("Form1");
    TSpyControl* spy = NewSpy(form, "Spy", Rect(10, 10, 100, 100));
    Pump();
    // Opening with the spy's handle makes the spy the owner once EmptyClipboard runs, as
    // GetClipboardOwner checks below.
    ASSERT_TRUE(OpenClipboard(spy->Handle()));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, BlockOf(std::string("a\0", 2)));
    CloseClipboard();
    EXPECT_EQ(GetClipboardOwner(), spy->Handle());
    // SetClipboardText replaces the contents, so the spy, as the owner being replaced, gets
    // WM_DESTROYCLIPBOARD exactly once.
    SetClipboardText("b");
    EXPECT_EQ(spy->Count(WM_DESTROYCLIPBOARD), 1);
}

// A data object of ours: one block format and one stream format.
class TTestDataObject : public IDataObject {
public:
    // destroyed points to a flag the test owns and must outlive the object; the destructor sets
    // it, which is how the tests see when the clipboard lets the object go.
    TTestDataObject(CLIPFORMAT blockFormat, CLIPFORMAT streamFormat, bool* destroyed)
        : FBlock(blockFormat), FStream(streamFormat), FDestroyed(destroyed)
    {
    }
    ~TTestDataObject() override { *FDestroyed = true; }

    // Clears the medium first, so a failed query leaves it empty; on success it renders a fresh
    // block or a fresh stream each call, so every caller gets its own copy.
    HRESULT GetData(const TFormatEtc& format, TStgMedium& medium) override
    {
        medium = TStgMedium();
        const HRESULT found = QueryGetData(format);
        if (found != S_OK) {
            return found;
        }
        if (format.cfFormat == FBlock) {
            medium.tymed = TYMED_HGLOBAL;
            medium.hGlobal = BlockOf("block data");
        } else {
            auto stream = std::make_shared<TMemoryStream>();
            stream->WriteBuffer("stream data", 11);
            // Rewound to the first byte so a reader gets all 11 bytes of "stream data" from the
            // start.
            stream->SetPosition(0);
            medium.tymed = TYMED_ISTREAM;
            medium.stream = stream;
        }
        return S_OK;
    }
    HRESULT GetDataHere(const TFormatEtc&, TStgMedium&) override { return E_NOTIMPL; }
    // An unknown format gives DV_E_FORMATETC; a known format asked for in a medium it lacks gives
    // DV_E_TYMED. tymed is a bit mask: the block format asked with TYMED_ISTREAM only has no
    // TYMED_HGLOBAL bit, so DV_E_TYMED, as the test checks.
    HRESULT QueryGetData(const TFormatEtc& format) override
    {
        if (format.cfFormat != FBlock && format.cfFormat != FStream) {
            return DV_E_FORMATETC;
        }
        const DWORD medium = format.cfFormat == FBlock ? TYMED_HGLOBAL : TYMED_ISTREAM;
        return (format.tymed & medium) != 0 ? S_OK : DV_E_TYMED;
    }
    HRESULT GetCanonicalFormatEtc(const TFormatEtc&, TFormatEtc&) override { return DATA_S_SAMEFORMATETC; }
    HRESULT SetData(const TFormatEtc&, TStgMedium&, bool) override { return E_NOTIMPL; }
    // Lists formats only for the get direction, block first and then stream, the order the test
    // expects from OfferedFormats; any other direction returns OLE_S_USEREG.
    HRESULT EnumFormatEtc(DWORD direction, std::shared_ptr<IEnumFORMATETC>& formats) override
    {
        if (direction != DATADIR_GET) {
            return OLE_S_USEREG;
        }
        formats = std::make_shared<TFormatEnumerator>(std::vector<TFormatEtc>{
            TFormatEtc{FBlock, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
            TFormatEtc{FStream, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}});
        return S_OK;
    }
    HRESULT DAdvise(const TFormatEtc&, DWORD, std::shared_ptr<IAdviseSink>, DWORD&) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(std::shared_ptr<IEnumSTATDATA>& enumAdvise) override
    {
        // The out pointer is cleared before refusing, so the caller never keeps an old enumerator.
        enumAdvise.reset();
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    CLIPFORMAT FBlock;
    CLIPFORMAT FStream;
    bool* FDestroyed;
};

TEST_F(TDataTransferTest, ADataObjectOfOursAnswersUntilFlushingRendersItAndLetsItGo)
{
    const CLIPFORMAT blockFormat = RegisterClipboardFormat("Test Block");
    const CLIPFORMAT streamFormat = RegisterClipboardFormat("Test Stream");
    bool destroyed = false;
    auto object = std::make_shared<TTestDataObject>(blockFormat, streamFormat, &destroyed);
    // The clipboard holds a reference to this object; OleIsCurrentClipboard and OleGetClipboard
    // give back the very same object.
    ASSERT_EQ(OleSetClipboard(object), S_OK);
    EXPECT_EQ(OleIsCurrentClipboard(object), S_OK);
    std::shared_ptr<IDataObject> current;
    ASSERT_EQ(OleGetClipboard(current), S_OK);
    EXPECT_EQ(current, object);
    EXPECT_EQ(Host.OfferedFormats(), (std::vector<std::uint16_t>{blockFormat, streamFormat}));
    EXPECT_TRUE(IsClipboardFormatAvailable(streamFormat));
    EXPECT_EQ(BytesOf(GetClipboardData(blockFormat)), "block data");
    // The stream format is read into a block for GetClipboardData, so both formats come back
    // through BytesOf.
    EXPECT_EQ(BytesOf(GetClipboardData(streamFormat)), "stream data") << "a stream is read into a block";
    TFormatEtc wrongMedium{blockFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    EXPECT_EQ(current->QueryGetData(wrongMedium), DV_E_TYMED);

    std::shared_ptr<IEnumFORMATETC> formats;
    ASSERT_EQ(current->EnumFormatEtc(DATADIR_GET, formats), S_OK);
    // Three slots for two formats: Next fills two and returns S_FALSE because fewer than asked
    // were left.
    TFormatEtc listed[3];
    unsigned fetched = 0;
    EXPECT_EQ(formats->Next(3, listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(formats->Reset(), S_OK);
    // Skipping three of two returns S_FALSE; the test then expects Skip(2) on the same enumerator
    // to return S_OK.
    EXPECT_EQ(formats->Skip(3), S_FALSE);
    EXPECT_EQ(formats->Skip(2), S_OK);

    // Dropping both local references leaves the clipboard as the only holder, so the destructor
    // has not run yet.
    current.reset();
    object.reset();
    EXPECT_FALSE(destroyed) << "the clipboard holds it";
    // Flushing renders every format into blocks and releases the object; afterwards the rendered
    // blocks are served and OleGetClipboard still answers queries for them.
    ASSERT_EQ(OleFlushClipboard(), S_OK);
    EXPECT_TRUE(destroyed) << "flushing lets it go";
    EXPECT_EQ(BytesOf(GetClipboardData(blockFormat)), "block data") << "what it rendered stays";
    EXPECT_EQ(BytesOf(GetClipboardData(streamFormat)), "stream data");
    ASSERT_EQ(OleGetClipboard(current), S_OK);
    EXPECT_EQ(current->QueryGetData(TFormatEtc{blockFormat}), S_OK);
}

TEST_F(TDataTransferTest, ReplacingTheObjectLetsTheOldOneGoAndOtherProgramsTakeOver)
{
    bool firstGone = false;
    bool secondGone = false;
    // Setting a second object releases the first at once; the second lives until another program
    // takes the clipboard.
    OleSetClipboard(std::make_shared<TTestDataObject>(RegisterClipboardFormat("A"), RegisterClipboardFormat("B"),
                                                      &firstGone));
    OleSetClipboard(std::make_shared<TTestDataObject>(RegisterClipboardFormat("A"), RegisterClipboardFormat("B"),
                                                      &secondGone));
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);
    // ForeignClipboardText acts as another program copying text: our object is released, its
    // formats vanish and the text shows in both text formats.
    Host.ForeignClipboardText("from another program");
    EXPECT_TRUE(secondGone);
    EXPECT_EQ(GetClipboardText(), "from another program");
    // "from another program" has 20 characters; with the terminating zero the CF_TEXT block holds
    // 21 bytes.
    EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), std::string("from another program\0", 21));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("A")));
}

// Text another program copied before this one started is there to paste
// until the program puts something of its own on the clipboard.
TEST(TClipboardAtStartTest, WhatAnotherProgramCopiedBeforeTheStartIsPasteable)
{
    THeadlessHost host;
    // The text is on the host before the application exists, so TApplication must pick it up when
    // it starts.
    host.ForeignClipboardText("copied earlier");
    TApplication app(host);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(GetClipboardText(), "copied earlier");
    SetClipboardText("ours");
    EXPECT_EQ(GetClipboardText(), "ours");
}

// A sink that counts what it is told.
class TCountingSink final : public IAdviseSink {
public:
    // Counts every OnDataChange; the format and medium are not looked at.
    void OnDataChange(const TFormatEtc&, const TStgMedium&) override { ++Changes; }
    int Changes = 0;
};

// The watchers of a block object are listed in the order they came, as
// they stand when the list is taken, and hear of every block put in.
TEST(TBlockDataObjectTest, ItsWatchersAreListedAndToldOfNewData)
{
    TBlockDataObject data;
    std::shared_ptr<IEnumSTATDATA> watchers;
    ASSERT_EQ(data.EnumDAdvise(watchers), S_OK);
    TStatData listed[2];
    // Starts at 9 so the test sees Next write 0 back when the list is empty.
    unsigned fetched = 9;
    EXPECT_EQ(watchers->Next(1, listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u) << "nobody watches yet";

    auto sink = std::make_shared<TCountingSink>();
    DWORD first = 0;
    DWORD second = 0;
    // The first watcher asks ADVF_NODATA, the second 0; a null sink is refused with E_INVALIDARG.
    ASSERT_EQ(data.DAdvise(TFormatEtc{CF_TEXT}, ADVF_NODATA, sink, first), S_OK);
    ASSERT_EQ(data.DAdvise(TFormatEtc{CF_UNICODETEXT}, 0, sink, second), S_OK);
    EXPECT_EQ(data.DAdvise(TFormatEtc{CF_TEXT}, 0, nullptr, second), E_INVALIDARG);
    // Taken before DUnadvise(first), so this list still shows both watchers in the order they
    // came.
    ASSERT_EQ(data.EnumDAdvise(watchers), S_OK);
    ASSERT_EQ(data.DUnadvise(first), S_OK);
    EXPECT_EQ(watchers->Next(2, listed, &fetched), S_OK);
    EXPECT_EQ(listed[0].dwConnection, first) << "the list stands as it was taken";
    EXPECT_EQ(listed[0].formatetc.cfFormat, CF_TEXT);
    EXPECT_EQ(listed[0].advf, ADVF_NODATA);
    EXPECT_EQ(listed[1].dwConnection, second);
    EXPECT_EQ(listed[1].pAdvSink, sink);

    TStgMedium medium;
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = BlockOf("x");
    // Only the second watcher is left after the unadvise, so one SetData gives one change; a list
    // taken now has one entry, and asking for two returns S_FALSE with fetched at 1.
    ASSERT_EQ(data.SetData(TFormatEtc{CF_TEXT}, medium, false), S_OK);
    EXPECT_EQ(sink->Changes, 1) << "only the watcher left";
    ASSERT_EQ(data.EnumDAdvise(watchers), S_OK);
    EXPECT_EQ(watchers->Next(2, listed, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
}

// A drop target that notes every call and answers by the key state.
class TTestDropTarget : public IDropTarget {
public:
    // Names of the calls received, in order.
    std::vector<std::string> Calls;
    TPoint LastPoint;
    DWORD LastKeys = 0;
    DWORD Offered = 0;

    HRESULT DragEnter(const std::shared_ptr<IDataObject>&, DWORD keyState, TPoint point, DWORD& effect) override
    {
        Note("enter", keyState, point, effect);
        return S_OK;
    }
    HRESULT DragOver(DWORD keyState, TPoint point, DWORD& effect) override
    {
        Note("over", keyState, point, effect);
        return S_OK;
    }
    HRESULT DragLeave() override
    {
        Calls.push_back("leave");
        return S_OK;
    }
    HRESULT Drop(const std::shared_ptr<IDataObject>&, DWORD keyState, TPoint point, DWORD& effect) override
    {
        Note("drop", keyState, point, effect);
        return S_OK;
    }

private:
    // Records the call with its point, keys and the effect the source offered, then overwrites
    // effect: copy while Ctrl is held, move otherwise. Offered keeps the value before the
    // overwrite.
    void Note(const char* what, DWORD keyState, TPoint point, DWORD& effect)
    {
        Calls.push_back(what);
        LastPoint = point;
        LastKeys = keyState;
        Offered = effect;
        effect = (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
};

TEST_F(TDataTransferTest, ADragTellsTheTargetsUnderThePointerAndDropsWithTheirEffect)
{
    // The effects are bit flags, so an offer combines them with |.
    EXPECT_EQ(DROPEFFECT_COPY, 1u);
    EXPECT_EQ(DROPEFFECT_MOVE, 2u);
    EXPECT_EQ(DROPEFFECT_LINK, 4u);
    TForm* form = NewForm("Form1");
    TSpyControl* source = NewSpy(form, "Source", Rect(10, 10, 100, 100));
    TSpyControl* target = NewSpy(form, "Target", Rect(200, 10, 300, 100));
    TSpyControl* inner = NewSpy(target, "Inner", Rect(10, 10, 50, 50));
    Pump();
    auto drop = std::make_shared<TTestDropTarget>();
    // A window takes one drop target; registering again gives DRAGDROP_E_ALREADYREGISTERED.
    ASSERT_EQ(RegisterDragDrop(target->Handle(), drop), S_OK);
    EXPECT_EQ(RegisterDragDrop(target->Handle(), drop), DRAGDROP_E_ALREADYREGISTERED);
    Host.MouseMove(Host.PointOf("Source"));
    // The button is pressed on Source before DoDragDrop, which runs while it is held.
    Host.MouseDown(Host.PointOf("Source"));
    Pump();
    // Posted before the drag; counting it afterwards shows the drag loop still dispatches
    // messages.
    PostMessage(source->Handle(), WM_USER, 0, 0);
    const TPoint overInner = Host.PointOf("Inner");
    // DoDragDrop returns only when the drag ends, so each Script step runs while its loop is
    // going: a move onto Inner gives enter, Ctrl with a move gives over, the release gives drop.
    Host.Script([&] { Host.MouseMove(overInner); });
    Host.Script([&] {
        Host.KeyDown(VK_CONTROL);
        Host.MouseMove(Point(overInner.X + 3, overInner.Y));
    });
    Host.Script([&] { Host.MouseUp(Point(overInner.X + 3, overInner.Y)); });
    auto data = std::make_shared<TBlockDataObject>();
    // 99 is overwritten with the effect the target chose, copy because Ctrl was held.
    DWORD effect = 99;
    const HRESULT result = DoDragDrop(data, std::make_shared<TDefaultDropSource>(),
                                      DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // Inner has no drop target, so every call goes to Target's.
    EXPECT_EQ(drop->Calls, (std::vector<std::string>{"enter", "over", "drop"}))
        << "the child without a target of its own passes the drag to its parent's";
    EXPECT_EQ(drop->LastPoint, Point(overInner.X + 3, overInner.Y)) << "screen coordinates";
    EXPECT_EQ(drop->Offered, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    EXPECT_EQ(drop->LastKeys & MK_CONTROL, MK_CONTROL);
    EXPECT_EQ(source->Count(WM_USER), 1) << "messages flow during the drag";
    EXPECT_EQ(inner->Count(WM_LBUTTONUP), 0) << "the drag takes the input";
    // Ctrl is released so the key state does not carry over into later tests.
    Host.KeyUp(VK_CONTROL);
    Pump();
}

TEST_F(TDataTransferTest, LeavingOrEscapeEndTheDragWithoutEffect)
{
    TForm* form = NewForm("Form1");
    NewSpy(form, "Source", Rect(10, 10, 100, 100));
    TSpyControl* target = NewSpy(form, "Target", Rect(200, 10, 300, 100));
    Pump();
    auto drop = std::make_shared<TTestDropTarget>();
    RegisterDragDrop(target->Handle(), drop);
    Host.MouseDown(Host.PointOf("Source"));
    Pump();
    // Moving onto Target and back off gives enter then leave; the release over Source, where no
    // target is, still returns DRAGDROP_S_DROP but with DROPEFFECT_NONE.
    Host.Script([&] { Host.MouseMove(Host.PointOf("Target")); });
    Host.Script([&] { Host.MouseMove(Host.PointOf("Source")); });
    Host.Script([&] { Host.MouseUp(Host.PointOf("Source")); });
    DWORD effect = 0;
    EXPECT_EQ(DoDragDrop(std::make_shared<TBlockDataObject>(), std::make_shared<TDefaultDropSource>(), DROPEFFECT_MOVE,
                         effect),
              DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DROPEFFECT_NONE) << "dropped where no target is";
    EXPECT_EQ(drop->Calls, (std::vector<std::string>{"enter", "leave"}));

    drop->Calls.clear();
    Host.MouseDown(Host.PointOf("Source"));
    Pump();
    Host.Script([&] { Host.MouseMove(Host.PointOf("Target")); });
    // Escape cancels: DRAGDROP_S_CANCEL, the target hears leave and never drop.
    Host.Script([&] { Host.Key(VK_ESCAPE); });
    EXPECT_EQ(DoDragDrop(std::make_shared<TBlockDataObject>(), std::make_shared<TDefaultDropSource>(), DROPEFFECT_MOVE,
                         effect),
              DRAGDROP_S_CANCEL);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(drop->Calls, (std::vector<std::string>{"enter", "leave"}));
    // The button is still down after the cancel, so it is released here.
    Host.MouseUp(Host.PointOf("Target"));
    Pump();
    // Revoking works once; the second call gives DRAGDROP_E_NOTREGISTERED.
    EXPECT_EQ(RevokeDragDrop(target->Handle()), S_OK);
    EXPECT_EQ(RevokeDragDrop(target->Handle()), DRAGDROP_E_NOTREGISTERED);
}

TEST_F(TDataTransferTest, TheDragPictureShowsUnderThePointerAtItsHotSpot)
{
    // The form's window starts at screen (100, 100), which read() below subtracts to index the
    // capture.
    TForm* form = NewForm("Form1", 100, 100, 400, 300);
    NewSpy(form, "Source", Rect(10, 10, 100, 100));
    Pump();
    // 10 by 10 pixels, four bytes each in blue, green, red, alpha order: pure red, with the five
    // left columns opaque.
    auto picture = std::make_shared<TPixelSurface>(10, 10, 32);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            std::uint8_t* pixel = picture->ScanLine(y) + 4 * x;
            pixel[0] = 0;
            pixel[1] = 0;
            pixel[2] = 255;
            pixel[3] = x < 5 ? 255 : 0;  // the right half is transparent
        }
    }
    auto data = std::make_shared<TBlockDataObject>();
    // Hot spot (2, 3): the picture's top left sits at the pointer minus (2, 3).
    ASSERT_EQ(InitializeDragImageFromBitmap(TDragImage{picture, Point(2, 3)}, data), S_OK);
    Host.MouseDown(Point(300, 250));
    Pump();
    std::uint32_t opaque = 0;
    std::uint32_t clear = 0;
    std::uint32_t outside = 0;
    Host.Script([&] { Host.MouseMove(Point(300, 250)); });
    Host.Script([&] {
        auto capture = Host.Capture(form->Handle());
        auto read = [&](int x, int y) {
            const std::uint8_t* pixel = capture->ScanLine(y - 100) + 4 * (x - 100);
            return RGB(pixel[2], pixel[1], pixel[0]);
        };
        // With the pointer at (300, 250) the picture's top left is at (298, 247): (299, 248) is
        // column 1, opaque red; (306, 248) is column 8, transparent; (297, 247) is just left of
        // the picture and shows the form.
        opaque = read(300 - 2 + 1, 250 - 3 + 1);
        clear = read(300 - 2 + 8, 250 - 3 + 1);
        outside = read(300 - 2 - 1, 250 - 3);
        Host.MouseUp(Point(300, 250));
    });
    DWORD effect = 0;
    DoDragDrop(data, std::make_shared<TDefaultDropSource>(), DROPEFFECT_COPY, effect);
    EXPECT_EQ(opaque, RGB(255, 0, 0));
    EXPECT_NE(clear, RGB(255, 0, 0)) << "alpha 0 shows the form";
    EXPECT_EQ(clear, outside);
    // Captured after DoDragDrop has returned, so the picture must be gone from the opaque spot.
    auto after = Host.Capture(form->Handle());
    const std::uint8_t* pixel = after->ScanLine(250 - 3 + 1 - 100) + 4 * (300 - 2 + 1 - 100);
    EXPECT_NE(RGB(pixel[2], pixel[1], pixel[0]), RGB(255, 0, 0)) << "gone with the drag";
}

} // namespace
} // namespace plat::test
