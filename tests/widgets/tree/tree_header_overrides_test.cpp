// Header and column operations a descendant overrides, reached through the
// base classes: the column's caption as every reader and writer of it sees
// it, and the header's stream saved and loaded with a descendant's own data.
#include "tests/widgets/tree/tree_fixture.h"

#include "platform/objects/class_registry.h"
#include "platform/streams.h"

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

    std::vector<std::string> Given;
};

// A header that carries a number of its own after its fields.
class TNumberedHeader : public TDTHeader {
    PLAT_CLASS(TNumberedHeader, TDTHeader)
public:
    explicit TNumberedHeader(TBaseDataTree* owner) : TDTHeader(owner) {}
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
    EXPECT_EQ(copyHeader.Columns()[1]->Text(), "[Start]");
}

} // namespace
} // namespace qel::tree_test
