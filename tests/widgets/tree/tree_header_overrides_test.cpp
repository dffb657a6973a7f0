// Header and column operations a descendant overrides, reached through the
// base classes: the column's caption as every reader and writer of it sees
// it (painted, laid out, measured, fitted, streamed, assigned and compared),
// each column and the column collection assigned through their own Assign,
// and the header's stream saved and loaded with a descendant's own data.
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/canvas/bitmap.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/gdi_constants.h"
#include "platform/canvas/recording_dc.h"
#include "platform/objects/class_registry.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel::tree_test {

// A column that shows its caption in brackets and notes what it is given.
class TBracketColumn : public TDataTreeColumn {
    PLAT_CLASS(TBracketColumn, TDataTreeColumn)
public:
    explicit TBracketColumn(plat::TCollection* collection) : TDataTreeColumn(collection) {}
    std::string Text() const override { return "[" + TDataTreeColumn::Text() + "]"; }
    void SetText(const std::string& value) override
    {
        Given.push_back(value);
        TDataTreeColumn::SetText(value);
    }

    // Assign reached through the base (from the columns' Assign).
    void Assign(const plat::TPersistent* source) override
    {
        ++Assigned;
        TDataTreeColumn::Assign(source);
    }

    std::vector<std::string> Given;
    int Assigned = 0;
};

// A column collection that counts the assignments it is given.
class TCountingColumns : public TDataTreeColumns {
    PLAT_CLASS(TCountingColumns, TDataTreeColumns)
public:
    explicit TCountingColumns(TDTHeader* header) : TDataTreeColumns(header) {}
    void Assign(const plat::TPersistent* source) override
    {
        ++Assigned;
        TDataTreeColumns::Assign(source);
    }

    int Assigned = 0;
};

// A header that carries a number of its own after its fields, and keeps
// its columns in a collection of its own class.
class TNumberedHeader : public TDTHeader {
    PLAT_CLASS(TNumberedHeader, TDTHeader)
public:
    explicit TNumberedHeader(TBaseDataTree* owner) : TDTHeader(owner) { CreateColumns(); }
    plat::TClass GetColumnsClass() const override { return TCountingColumns::StaticClass(); }
    void SaveToStream(plat::TStream& stream) override
    {
        TDTHeader::SaveToStream(stream);
        stream.WriteBuffer(&Number, sizeof Number);
    }
    void LoadFromStream(plat::TStream& stream) override
    {
        TDTHeader::LoadFromStream(stream);
        stream.ReadBuffer(&Number, sizeof Number);
    }

    std::int32_t Number = 0;
};

class TOverridingTree : public TTestTree {
public:
    explicit TOverridingTree(plat::TComponent* owner) : TTestTree(owner) { CreateHeader(); }
    plat::TClass GetHeaderClass() const override { return TNumberedHeader::StaticClass(); }
    plat::TClass GetColumnClass() const override { return TBracketColumn::StaticClass(); }
};

PLAT_DEFINE_CLASS(TBracketColumn, TDataTreeColumn)
PLAT_DEFINE_CLASS(TCountingColumns, TDataTreeColumns)
PLAT_DEFINE_CLASS(TNumberedHeader, TDTHeader)

namespace {

class HeaderOverrides : public TreeTest {
protected:
    HeaderOverrides() : TreeTest({}, [](plat::TComponent* owner) { return new TOverridingTree(owner); }) {}

    TDataTreeColumn& AddColumn(const std::string& text)
    {
        TDataTreeColumn& column = *Tree->Header()->Columns().Add();
        column.SetText(text);
        return column;
    }
};

// Every reader of the caption gets the column's own answer, and every
// writer reaches its own setter.
TEST_F(HeaderOverrides, TheColumnsCaptionIsReadAndWrittenThroughItsOwnOperations)
{
    TDataTreeColumn& serial = AddColumn("Serial");
    const auto& own = dynamic_cast<TBracketColumn&>(serial);
    EXPECT_EQ(own.Given, std::vector<std::string>{"Serial"}) << "set through the base";
    const plat::TPropInfo* property = serial.ClassType()->FindProperty("Text");
    ASSERT_NE(property, nullptr);
    Tree->Header()->SetOptions(Tree->Header()->Options() + TDTHeaderOptions{hoVisible});

    struct TCase {
        const char* reader;
        std::string read;
    };
    const TCase cases[] = {
        {"the column through its base", serial.Text()},
        {"its display name", serial.DisplayName()},
        {"its stored Text property", property->GetString(serial)},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.read, "[Serial]") << c.reader;
    }
    EXPECT_NE(Tree->ContentToHTML(tstAll).find(">[Serial]</th>"), std::string::npos) << "the exported heading";

    property->SetString(serial, "Rate");
    EXPECT_EQ(own.Given, (std::vector<std::string>{"Serial", "Rate"})) << "a stored text is set through it";
    EXPECT_EQ(serial.Text(), "[Rate]");
}

// The header's stream is saved and loaded through the header's own
// operations, which add their number after the header's fields.
TEST_F(HeaderOverrides, TheHeadersStreamGoesThroughItsOwnSaveAndLoad)
{
    AddColumn("Serial");
    AddColumn("Start");
    auto& numbered = dynamic_cast<TNumberedHeader&>(*Tree->Header());
    numbered.Number = 4711;
    TDTHeader& header = numbered;
    plat::TMemoryStream stream;
    header.SaveToStream(stream);
    std::int32_t last = 0;
    stream.SetPosition(stream.Size() - 4);
    stream.ReadBuffer(&last, 4);
    EXPECT_EQ(last, 4711) << "the number ends the stream";

    auto* copy = new TOverridingTree(Form);
    TDTHeader& copyHeader = *copy->Header();
    stream.SetPosition(0);
    copyHeader.LoadFromStream(stream);
    EXPECT_EQ(dynamic_cast<TNumberedHeader&>(copyHeader).Number, 4711);
    EXPECT_EQ(stream.Position(), stream.Size());
    ASSERT_EQ(copyHeader.Columns().Count(), 2);
    // The stream holds the caption as the column answered it, and the
    // copy's column is given that through its own setter.
    EXPECT_EQ(dynamic_cast<TBracketColumn&>(*copyHeader.Columns()[1]).Given, std::vector<std::string>{"[Start]"});
    EXPECT_EQ(copyHeader.Columns()[1]->Text(), "[[Start]]");
}

// ---- the caption the column answers, wherever the header reads it ----

// A tree of plain columns beside the overriding one: a plain column whose
// stored caption is "[Serial]" is what a bracket column storing "Serial"
// must look like to every reader.
class ColumnTextReaders : public HeaderOverrides {
protected:
    ColumnTextReaders()
    {
        ShowForm();
        Plain = new TTestTree(Form);
        Plain->SetParent(Form);
        for (TBaseDataTree* tree : {static_cast<TBaseDataTree*>(Tree), static_cast<TBaseDataTree*>(Plain)}) {
            tree->SetBounds(0, 0, 300, 120);
            tree->Header()->SetHeight(18);
            tree->Header()->SetOptions(tree->Header()->Options() + TDTHeaderOptions{hoVisible});
        }
        Serial = &AddColumn("Serial");
        Serial->SetWidth(120);
        TDataTreeColumn* plain = Plain->Header()->Columns().Add();
        plain->SetText("[Serial]");
        plain->SetWidth(120);
        Host.PumpUntilIdle();
    }

    void TearDown() override
    {
        DropHandlers(*Plain);
        HeaderOverrides::TearDown();
    }

    TDataTreeColumn& PlainSerial() const { return *Plain->Header()->Columns()[0]; }

    // The captions the header paints (text drawing calls, no measuring),
    // each with its rectangle.
    struct TCaption {
        std::string Text;
        std::vector<std::int64_t> Rect;
        bool operator==(const TCaption&) const = default;
    };
    static std::vector<TCaption> PaintedCaptions(TBaseDataTree& tree)
    {
        plat::TRecordingDC recorder{nullptr, 800, 40};
        plat::TCanvas canvas(&recorder);
        TDataTreeColumns& columns = tree.Header()->Columns();
        columns.PaintHeader(canvas, plat::Rect(0, 0, columns.TotalWidth(), tree.Header()->Height()), plat::Point(0, 0));
        std::vector<TCaption> captions;
        for (const plat::TRecordedCall* call : recorder.CallsNamed("DrawText")) {
            if ((call->Args[4] & plat::DT_CALCRECT) == 0) {
                captions.push_back({call->Text, {call->Args[0], call->Args[1], call->Args[2], call->Args[3]}});
            }
        }
        return captions;
    }

    int HeaderTextWidth(const std::string& text) const
    {
        plat::TBitmap measure(1, 1);
        measure.Canvas()->Font()->Assign(Tree->Header()->Font());
        return measure.Canvas()->TextWidth(text);
    }

    TTestTree* Plain = nullptr;
    TDataTreeColumn* Serial = nullptr;
};

// The painted caption is the column's answer, laid out as wide as that
// answer, on one line and wrapped.
TEST_F(ColumnTextReaders, TheHeaderPaintsAndLaysOutTheCaptionTheColumnAnswers)
{
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrapped" : "on one line");
        for (TDataTreeColumn* column : {Serial, &PlainSerial()}) {
            column->SetOptions(wrap ? column->Options() + TDTColumnOptions{coWrapCaption}
                                    : column->Options() - TDTColumnOptions{coWrapCaption});
        }
        const std::vector<TCaption> painted = PaintedCaptions(*Tree);
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_EQ(painted[0].Text, "[Serial]");
        EXPECT_EQ(painted, PaintedCaptions(*Plain)) << "as a plain column captioned so";
        if (!wrap) {
            EXPECT_EQ(painted[0].Rect[2] - painted[0].Rect[0], HeaderTextWidth("[Serial]") + 2)
                << "the text rectangle is the answer's extent";
        }
    }
}

// The caption's width, and a column fitted to its caption, come from the
// column's answer.
TEST_F(ColumnTextReaders, TheCaptionWidthAndAFitToTheCaptionMeasureTheColumnsAnswer)
{
    EXPECT_EQ(Serial->CaptionWidth(), HeaderTextWidth("[Serial]") + 2);
    EXPECT_EQ(Serial->CaptionWidth(), PlainSerial().CaptionWidth());
    EXPECT_NE(HeaderTextWidth("[Serial]"), HeaderTextWidth("Serial"));

    for (TBaseDataTree* tree : {static_cast<TBaseDataTree*>(Tree), static_cast<TBaseDataTree*>(Plain)}) {
        tree->Header()->SetOptions(tree->Header()->Options() + TDTHeaderOptions{hoAutoResizeInclCaption});
        tree->Header()->AutoFitColumns(false);
    }
    EXPECT_EQ(Serial->Width(), PlainSerial().Width());
    EXPECT_GE(Serial->Width(), 2 * Serial->Margin() + HeaderTextWidth("[Serial]") + 4);
}

// The column's stream holds its answer, in UTF-16 code units after their
// count.
TEST_F(ColumnTextReaders, TheStreamSavesTheCaptionTheColumnAnswers)
{
    plat::TMemoryStream stream;
    Serial->SaveToStream(stream);
    stream.SetPosition(0);
    std::int32_t length = 0;
    stream.ReadBuffer(&length, 4);
    ASSERT_EQ(length, 8);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    stream.ReadBuffer(units.data(), 2 * length);
    EXPECT_EQ(plat::Utf16ToUtf8(units), "[Serial]");

    plat::TMemoryStream plain;
    PlainSerial().SaveToStream(plain);
    ASSERT_EQ(plain.Size(), stream.Size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.Memory()), static_cast<std::size_t>(plain.Size())),
              std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())))
        << "as a plain column captioned so";
}

// A load that fails puts back the caption the column stored, not the
// answer its save wrote.
TEST_F(ColumnTextReaders, AFailedLoadKeepsTheStoredCaption)
{
    plat::TMemoryStream damaged;
    for (const std::int32_t value : {-1, 6}) {
        damaged.WriteBuffer(&value, 4);
    }
    damaged.SetPosition(0);
    EXPECT_ANY_THROW(Tree->Header()->LoadFromStream(damaged));
    ASSERT_EQ(Tree->Header()->Columns().Count(), 1);
    EXPECT_EQ(Tree->Header()->Columns()[0]->Text(), "[Serial]");
}

// Assign copies the column's answer and Equals compares by it.
TEST_F(ColumnTextReaders, AssignAndEqualsGoByTheCaptionTheColumnAnswers)
{
    EXPECT_TRUE(PlainSerial().Equals(*Serial));
    EXPECT_TRUE(Serial->Equals(PlainSerial()));
    PlainSerial().SetText("Serial");
    EXPECT_FALSE(PlainSerial().Equals(*Serial)) << "the stored caption is not what the column answers";
    EXPECT_FALSE(Serial->Equals(PlainSerial()));

    PlainSerial().Assign(*Serial);
    EXPECT_EQ(PlainSerial().Text(), "[Serial]");
    EXPECT_TRUE(PlainSerial().Equals(*Serial));

    TDataTreeColumn& copy = AddColumn("Start");
    copy.Assign(static_cast<const plat::TPersistent*>(Serial));
    EXPECT_EQ(dynamic_cast<TBracketColumn&>(copy).Given, (std::vector<std::string>{"Start", "[Serial]"}))
        << "the answer reaches the copy's setter";
}

// A header assigned to another assigns its columns through the column
// collection's Assign, and that each column through the column's own.
TEST_F(ColumnTextReaders, AHeaderAssignReachesTheColumnsAndEachColumnsOwnAssign)
{
    AddColumn("Start");
    auto* copy = new TOverridingTree(Form);
    copy->Header()->Assign(Tree->Header());
    auto& columns = dynamic_cast<TCountingColumns&>(copy->Header()->Columns());
    EXPECT_EQ(columns.Assigned, 1);
    ASSERT_EQ(columns.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(dynamic_cast<TBracketColumn&>(*columns[i]).Assigned, 1) << i;
    }
    EXPECT_EQ(columns[1]->Text(), "[[Start]]") << "given the source's answer";

    Plain->Header()->Assign(Tree->Header());
    ASSERT_EQ(Plain->Header()->Columns().Count(), 2);
    EXPECT_EQ(Plain->Header()->Columns()[0]->Text(), "[Serial]");
    EXPECT_EQ(Plain->Header()->Columns()[1]->Text(), "[Start]");
    EXPECT_TRUE(Plain->Header()->Columns().Equals(Tree->Header()->Columns()));
}

} // namespace
} // namespace qel::tree_test
