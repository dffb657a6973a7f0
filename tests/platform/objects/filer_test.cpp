// The filer: round trips of every property kind through a memory stream,
// what is left out, children and their owners, Loaded after references are
// fixed up, and streams the reader must refuse without leaving anything
// half-built.
#include "tests/platform/objects/stream_test_classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace stream_test;
using namespace std::string_literals;

// The two states a component carries while a stream is read into it; the tests intersect a
// component's state with this set and expect it empty, both after a good read and after a read
// that threw.
const plat::TComponentState kReadingStates{plat::csLoading, plat::csReading};

class Filer : public ::testing::Test {
protected:
    // The reader builds components from the class names in the stream, so the test classes are
    // registered again before every test; a name it cannot find raises EClassNotFound, as the
    // refused-stream cases show.
    void SetUp() override { RegisterStreamTestClasses(); }

    // A form "Form1" with the widgets "Widget1" and "Other" on it.
    static std::unique_ptr<TTestWidget> MakeForm()
    {
        // The unique_ptr owns the form and the form owns both widgets, so Components(0) is Widget1
        // and Components(1) is Other. The round-trip cases depend on that order.
        auto form = std::make_unique<TTestWidget>(nullptr);
        form->SetName("Form1");
        for (const char* name : {"Widget1", "Other"}) {
            auto* widget = new TTestWidget(form.get());
            widget->SetName(name);
            // Owner and parent are set on their own, and the read tests check that
            // GetParentComponent comes back as the root.
            widget->SetParentComponent(form.get());
        }
        return form;
    }

    static std::string Write(plat::TComponent* root) { return WriteRoot(root); }
    static void Read(const std::string& bytes, plat::TComponent* root) { ReadRoot(bytes, root); }

    // True when the stream holds the property name as written.
    static bool HasName(const std::string& bytes, const std::string& name)
    {
        // Names are stored as a length byte and then the characters, so the search looks for that
        // prefix: "Color" becomes "\x05Color". Because of the prefix, it does not match inside
        // "\x0aFont.Color".
        return bytes.find(std::string(1, static_cast<char>(name.size())) + name) != std::string::npos;
    }
};

// Each case sets properties on a fresh form, writes it, checks that the listed names are in the
// bytes, reads them into a new root, checks the values, and writes that root again to compare.
TEST_F(Filer, EveryPropertyKindRoundTrips)
{
    struct TCase {
        const char* Name;
        // Set and Check receive Widget1 and Other, in that order. Written lists the property
        // names, and for enumerations and sets the value names, that must appear length-prefixed
        // in the stream.
        std::function<void(TTestWidget& widget, TTestWidget& other)> Set;
        std::function<void(const TTestWidget& widget, const TTestWidget& other)> Check;
        std::vector<std::string> Written;
    };
    const std::vector<TCase> cases = {
        {"integers of 8, 16, 32 and 64 bits",
         [](TTestWidget& w, TTestWidget&) {
             // Under the smallest-size rule tested below, -70000 needs the 32-bit tag, -2 fits the
             // 8-bit tag and 1 << 40 needs the 64-bit tag, so one form covers four widths.
             w.SetCount(-70000);
             w.SetSmall(-2);
             w.SetBig(std::int64_t{1} << 40);
         },
         [](const TTestWidget& w, const TTestWidget&) {
             EXPECT_EQ(w.Count(), -70000);
             EXPECT_EQ(w.Small(), -2);
             EXPECT_EQ(w.Big(), std::int64_t{1} << 40);
         },
         {"Count", "Small", "Big"}},
        {"property name longer than any value tag", [](TTestWidget& w, TTestWidget&) { w.SetThreshold(75); },
         [](const TTestWidget& w, const TTestWidget&) { EXPECT_EQ(w.Threshold(), 75); }, {"ThresholdInPercent"}},
        {"enumeration", [](TTestWidget& w, TTestWidget&) { w.SetAlign(alClient); },
         [](const TTestWidget& w, const TTestWidget&) { EXPECT_EQ(w.Align(), alClient); }, {"Align", "alClient"}},
        {"set in a sub-object", [](TTestWidget& w, TTestWidget&) { w.Font()->SetStyle({fsBold, fsUnderline}); },
         [](const TTestWidget& w, const TTestWidget&) {
             EXPECT_EQ(w.Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
         },
         {"Font.Style", "fsBold", "fsUnderline"}},
        {"UTF-8 string", [](TTestWidget& w, TTestWidget&) { w.SetCaption("Grüße, \"Welt\"\n"); },
         [](const TTestWidget& w, const TTestWidget&) { EXPECT_EQ(w.Caption(), "Grüße, \"Welt\"\n"); }, {"Caption"}},
        {"double", [](TTestWidget& w, TTestWidget&) { w.SetRatio(-2.5e-300); },
         [](const TTestWidget& w, const TTestWidget&) { EXPECT_EQ(w.Ratio(), -2.5e-300); }, {"Ratio"}},
        {"Boolean unlike its default", [](TTestWidget& w, TTestWidget&) { w.SetEnabled(false); },
         [](const TTestWidget& w, const TTestWidget&) { EXPECT_FALSE(w.Enabled()); }, {"Enabled"}},
        {"colour with a name", [](TTestWidget& w, TTestWidget&) { w.SetColor(clRed); },
         [](const TTestWidget& w, const TTestWidget&) { EXPECT_EQ(w.Color(), clRed); }, {"Color", "clRed"}},
        {"colour without a name", [](TTestWidget& w, TTestWidget&) { w.SetColor(0x123456); },
         [](const TTestWidget& w, const TTestWidget&) { EXPECT_EQ(w.Color(), 0x123456); }, {"Color"}},
        {"reference to a component read later", [](TTestWidget& w, TTestWidget& other) { w.SetBuddy(&other); },
         [](const TTestWidget& w, const TTestWidget& other) { EXPECT_EQ(w.Buddy(), &other); }, {"Buddy", "Other"}},
        {"reference to the root",
         [](TTestWidget& w, TTestWidget&) { w.SetBuddy(static_cast<TTestWidget*>(w.Owner())); },
         [](const TTestWidget& w, const TTestWidget&) { EXPECT_EQ(w.Buddy(), w.Owner()); }, {"Buddy", "Form1"}},
        {"sub-object",
         [](TTestWidget& w, TTestWidget&) {
             w.Font()->SetName("DejaVu Sans Mono");
             w.Font()->SetSize(14);
         },
         [](const TTestWidget& w, const TTestWidget&) {
             EXPECT_EQ(w.Font()->Name(), "DejaVu Sans Mono");
             EXPECT_EQ(w.Font()->Size(), 14);
             // Style is never set in this case, so it must read back as the empty set. A
             // sub-object's unwritten properties keep their defaults.
             EXPECT_EQ(w.Font()->Style(), TFontStyles{});
         },
         {"Font.Name", "Font.Size"}},
        {"collection",
         [](TTestWidget& w, TTestWidget&) {
             // Add returns the base item type and needs a cast to reach TTestItem's setters; the
             // first item sets only a caption and the second only a width and its font size.
             auto* first = static_cast<TTestItem*>(w.Items()->Add());
             first->SetCaption("Time");
             auto* second = static_cast<TTestItem*>(w.Items()->Add());
             second->SetWidth(120);
             second->Font()->SetSize(8);
         },
         [](const TTestWidget& w, const TTestWidget&) {
             ASSERT_EQ(w.Items()->Count(), 2);
             const auto* first = static_cast<const TTestItem*>(w.Items()->Items(0));
             const auto* second = static_cast<const TTestItem*>(w.Items()->Items(1));
             EXPECT_EQ(first->Caption(), "Time");
             // The first item's Width was never set, so 50 is what a new item holds when no Width
             // is written.
             EXPECT_EQ(first->Width(), 50);
             EXPECT_EQ(second->Width(), 120);
             EXPECT_EQ(second->Font()->Size(), 8);
         },
         {"Items", "Caption", "Width", "Font.Size"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = MakeForm();
        // The cases only set up Widget1 and Other, never the form itself; even so, a reference to
        // the root passes the form in through Owner().
        c.Set(*static_cast<TTestWidget*>(form->Components(0)), *static_cast<TTestWidget*>(form->Components(1)));
        const std::string bytes = Write(form.get());
        for (const std::string& name : c.Written) {
            EXPECT_TRUE(HasName(bytes, name)) << name;
        }

        // The root is built without an owner. Reading fills in its name and creates both children
        // owned by it.
        TTestWidget read(nullptr);
        Read(bytes, &read);
        EXPECT_EQ(read.Name(), "Form1");
        ASSERT_EQ(read.ComponentCount(), 2);
        const auto* widget = dynamic_cast<const TTestWidget*>(read.Components(0));
        const auto* other = dynamic_cast<const TTestWidget*>(read.Components(1));
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(widget->Name(), "Widget1");
        EXPECT_EQ(widget->GetParentComponent(), &read);
        c.Check(*widget, *other);
        // A byte-for-byte match shows that the read values keep whatever the writer leaves out,
        // such as defaults, exactly as they were on the form.
        EXPECT_EQ(Write(&read), bytes);   // the read tree writes the same stream
    }
}

TEST_F(Filer, DefaultsAndPropertiesNotStoredWriteNothing)
{
    auto form = MakeForm();
    auto* widget = static_cast<TTestWidget*>(form->Components(0));
    widget->SetHidden(5);       // its stored predicate says no
    widget->SetSecret("pin");   // never stored
    widget->SetColor(clRed);    // one property that is written, as a witness
    const std::string bytes = Write(form.get());
    // None of these was set away from its default on Widget1, or it is never stored, so none of
    // the length-prefixed names may be in the stream.
    for (const char* name : {"Count", "Big", "Small", "Align", "Caption", "Ratio", "Enabled", "Buddy", "Font.Name",
                             "Font.Size", "Font.Style", "Font.Color", "Items", "Tag", "Hidden", "Secret"}) {
        EXPECT_FALSE(HasName(bytes, name)) << name;
    }
    // Color is the one name that must be there. Without it, an empty or broken stream would pass
    // the negative checks above.
    EXPECT_TRUE(HasName(bytes, "Color"));

    TTestWidget read(nullptr);
    Read(bytes, &read);
    const auto* readWidget = static_cast<const TTestWidget*>(read.Components(0));
    // Hidden was 5 on the written widget, but it was not stored, so the freshly read widget keeps
    // 0.
    EXPECT_EQ(readWidget->Hidden(), 0);
    EXPECT_EQ(readWidget->Secret(), "");
}

TEST_F(Filer, IntegersTakeTheSmallestSize)
{
    struct TCase {
        std::int64_t Value;
        plat::TValueType Tag;
        std::size_t Size;
    };
    using plat::TValueType;
    // Each Size is one tag byte plus 1, 2, 4 or 8 value bytes. The pairs are the edges of each
    // width: 127 and -128 are the last values in 8 bits, 128 and -129 the first to need 16, 32768
    // the first to need 32, and INT32_MAX + 1 the first to need 64.
    for (const TCase& c : {TCase{0, TValueType::vaInt8, 2}, TCase{127, TValueType::vaInt8, 2},
                           TCase{-128, TValueType::vaInt8, 2}, TCase{128, TValueType::vaInt16, 3},
                           TCase{-129, TValueType::vaInt16, 3}, TCase{32767, TValueType::vaInt16, 3},
                           TCase{32768, TValueType::vaInt32, 5}, TCase{INT32_MIN, TValueType::vaInt32, 5},
                           TCase{std::int64_t{INT32_MAX} + 1, TValueType::vaInt64, 9},
                           TCase{INT64_MIN, TValueType::vaInt64, 9}}) {
        SCOPED_TRACE(c.Value);
        plat::TMemoryStream stream;
        plat::TWriter writer(stream);
        writer.WriteInteger(c.Value);
        ASSERT_EQ(static_cast<std::size_t>(stream.Size()), c.Size);
        // The tag is the first byte written, so the smallest fitting tag shows up there.
        EXPECT_EQ(stream.Memory()[0], static_cast<std::uint8_t>(c.Tag));
        stream.SetPosition(0);
        plat::TReader reader(stream);
        // ReadInt64 accepts any of the integer tags and widens the value back to the one written.
        EXPECT_EQ(reader.ReadInt64(), c.Value);
    }
}

TEST_F(Filer, ChildrenComeFromGetChildrenAndGoToTheOwnerItNames)
{
    // The book's pages are checked both when they are written and when they are not. If they are
    // not, the read book must come back with no children at all.
    for (const bool pagesStored : {true, false}) {
        SCOPED_TRACE(pagesStored ? "pages stored" : "pages not stored");
        auto form = MakeForm();
        auto* book = new TTestBook(form.get());
        book->SetName("Book1");
        book->SetPagesStored(pagesStored);
        for (const char* name : {"Page1", "Page2"}) {
            auto* page = new TTestWidget(book);
            page->SetName(name);
            page->SetParentComponent(book);
        }
        const std::string bytes = Write(form.get());

        TTestWidget read(nullptr);
        Read(bytes, &read);
        // The root owns Widget1, Other and Book1. The pages count toward the book, not the root.
        ASSERT_EQ(read.ComponentCount(), 3);
        auto* readBook = dynamic_cast<TTestBook*>(read.FindComponent("Book1"));
        ASSERT_NE(readBook, nullptr);
        ASSERT_EQ(readBook->ComponentCount(), pagesStored ? 2 : 0);
        if (pagesStored) {
            EXPECT_EQ(readBook->Components(1)->Name(), "Page2");
            EXPECT_EQ(readBook->Components(1)->GetParentComponent(), readBook);
            // FindComponent on the root searches only what the root owns, so a page read under the
            // book is not found there.
            EXPECT_EQ(read.FindComponent("Page1"), nullptr);   // owned by the book, not the root
        }
    }
}

TEST_F(Filer, ReadingBuildsTheRootAndLoadsEveryComponentOnceAfterReferences)
{
    auto form = MakeForm();
    auto* widget = static_cast<TTestWidget*>(form->Components(0));
    widget->SetBuddy(static_cast<TTestWidget*>(form->Components(1)));
    const std::string bytes = Write(form.get());

    std::string log;
    TTestWidget into(nullptr);
    into.LoadLog = &log;
    Read(bytes, &into);
    // The log holds one entry each time Loaded runs, in this order. "Widget1->Other" shows that
    // Widget1's reference to Other was already resolved when it loaded, even though Other comes
    // after it in the stream.
    EXPECT_EQ(log, "Form1;Widget1->Other;Other;");
    EXPECT_TRUE((into.ComponentState() * kReadingStates).Empty());
    EXPECT_TRUE((into.Components(0)->ComponentState() * kReadingStates).Empty());

    // Without a root the reader builds one of the class the stream names.
    std::unique_ptr<plat::TComponent> built(ReadRoot(bytes, nullptr));
    // The built root is a TTestWidget named by the stream. The unique_ptr owns it and frees it
    // along with its two children.
    EXPECT_EQ(built->ClassType(), TTestWidget::StaticClass());
    EXPECT_EQ(built->ComponentCount(), 2);
}

TEST_F(Filer, RefusedStreamsRaiseAndFreeWhatWasBuilt)
{
    auto form = MakeForm();
    auto* widget = static_cast<TTestWidget*>(form->Components(0));
    widget->SetBuddy(static_cast<TTestWidget*>(form->Components(1)));
    widget->SetCaption("text");
    widget->Items()->Add();
    widget->Font()->SetStyle({fsItalic});
    // This stream contains a reference, a string, a collection item and a set, so the cuts below
    // end inside each kind of value.
    const std::string good = Write(form.get());

    // Every cut of a good stream fails cleanly.
    for (std::size_t length = 0; length < good.size(); ++length) {
        // Every prefix, from zero bytes up to one byte short of the whole stream, must throw
        // EReadError. The root must keep no children and be left out of the reading states.
        TTestWidget into(nullptr);
        EXPECT_THROW(Read(good.substr(0, length), &into), plat::EReadError) << "cut at " << length;
        EXPECT_EQ(into.ComponentCount(), 0) << "cut at " << length;
        EXPECT_TRUE((into.ComponentState() * kReadingStates).Empty()) << "cut at " << length;
    }

    // This copies the good stream and swaps the first occurrence of from. A pattern that is
    // missing is reported as a failure with its text.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string bytes = good;
        const auto at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return bytes.replace(at, from.size(), to);
    };
    // Builds the length-prefixed form the writer uses for strings and names; for example,
    // str("Other") is "\x05Other".
    const auto str = [](const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; };
    struct TCase {
        const char* Name;
        std::string Bytes;
        bool ClassNotFound;
    };
    // The class cases rename the entry written for Other. The remaining cases change a name, a
    // value, the tag byte after Caption, one byte of the caption's length so that it runs past the
    // end, or a name so that it repeats Widget1.
    const std::vector<TCase> cases = {
        {"wrong signature", replaced("QCF1", "TPF0"), false},
        {"unknown class", replaced(str("TTestWidget") + str("Other"), str("TTestGadget") + str("Other")), true},
        {"registered class that is no component",
         replaced(str("TTestWidget") + str("Other"), str("TTestFont") + str("Other")), true},
        {"unknown property", replaced(str("Caption"), str("Caption2")), false},
        {"unknown enumeration value", replaced(str("fsItalic"), str("fsStrike")), false},
        {"unknown tag", replaced(str("Caption") + "\x07", str("Caption") + "\x3f"), false},
        {"string longer than the stream",
         replaced(str("Caption") + "\x07\x04\x00\x00\x00"s, str("Caption") + "\x07\x04\x00\x00\x01"s), false},
        {"duplicate component name", replaced(str("TTestWidget") + str("Other"), str("TTestWidget") + str("Widget1")),
         false},
        {"text that is not UTF-8", replaced("text", "t\xffxt"), false},
    };
    // The two class cases must raise EClassNotFound and every other case EReadError. In each case
    // the root keeps no children.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestWidget into(nullptr);
        if (c.ClassNotFound) {
            EXPECT_THROW(Read(c.Bytes, &into), plat::EClassNotFound);
        } else {
            EXPECT_THROW(Read(c.Bytes, &into), plat::EReadError);
        }
        EXPECT_EQ(into.ComponentCount(), 0);
    }

    // A value out of a property's range: a 16-bit property given 40000.
    plat::TMemoryStream stream;
    // A stream built by hand holds a root whose property Small is given 40000. Since 40000 is
    // above 32767, the writer uses the 32-bit tag, and the reader must refuse the value for a
    // 16-bit property.
    plat::TWriter writer(stream);
    writer.WriteSignature();
    writer.WriteStr("TTestWidget");
    writer.WriteStr("Form1");
    writer.WriteStr("Small");
    writer.WriteInteger(40000);
    // The first end closes the root's properties and the second closes its children.
    writer.WriteListEnd();
    writer.WriteListEnd();
    stream.SetPosition(0);
    plat::TReader reader(stream);
    EXPECT_THROW(reader.ReadRootComponent(nullptr), plat::EReadError);
}

// A form "Form1" whose one child entry comes from an ancestor: the flags
// byte, then the child Name with its caption.
std::string FormWithAncestorEntry(const std::string& Name)
{
    plat::TMemoryStream stream;
    plat::TWriter writer(stream);
    writer.WriteSignature();
    writer.WriteStr("TTestWidget");
    writer.WriteStr("Form1");
    writer.WriteListEnd();   // no properties
    // The flags byte, with the ancestor bit set, is written raw just before the child's class and
    // name, where an ordinary child entry would begin with its class.
    const auto flags = static_cast<std::uint8_t>(plat::kComponentFlagsMark | plat::kComponentFromAncestor);
    stream.WriteBuffer(&flags, 1);
    writer.WriteStr("TTestWidget");
    writer.WriteStr(Name);
    writer.WritePropName("Caption");
    writer.WriteString("from the stream");
    // These two ends close the child's properties and then its own children.
    writer.WriteListEnd();
    writer.WriteListEnd();
    writer.WriteListEnd();   // no more children
    writer.WriteListEnd();
    // Copies the stream's bytes into a string that Read and ReadRoot can take.
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// An entry that comes from an ancestor is read into the root's component of
// its name, or into what OnAncestorNotFound gives; nothing is built, and
// without such a component the read fails.
TEST_F(Filer, AnEntryFromAnAncestorIsReadIntoTheComponentItNames)
{
    auto form = MakeForm();
    auto* widget = static_cast<TTestWidget*>(form->Components(0));
    std::string log;
    widget->LoadLog = &log;
    // The entry is read into the form's existing Widget1 rather than into a new component, so the
    // caption changes and the form still owns two components.
    Read(FormWithAncestorEntry("Widget1"), form.get());
    EXPECT_EQ(widget->Caption(), "from the stream");
    EXPECT_EQ(form->ComponentCount(), 2) << "nothing built";
    // The log is set on Widget1 alone, so it shows that Widget1's Loaded ran exactly once for this
    // read.
    EXPECT_EQ(log, "Widget1;") << "loaded once with the tree";
    EXPECT_TRUE((widget->ComponentState() * kReadingStates).Empty());

    // Elsewhere belongs to no owner, so the form has no component of that name, and the reader
    // must call OnAncestorNotFound.
    TTestWidget elsewhere(nullptr);
    elsewhere.SetName("Elsewhere");
    plat::TMemoryStream stream;
    const std::string bytes = FormWithAncestorEntry("Elsewhere");
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    plat::TReader reader(stream);
    std::vector<std::string> asked;
    // The callback gets the name and class from the entry and returns the target through the
    // reference parameter. It gives null for any name other than Elsewhere.
    reader.OnAncestorNotFound = [&](plat::TReader&, const std::string& Name, plat::TClass Class,
                                    plat::TComponent*& Component) {
        asked.push_back(Name + ":" + std::string(Class->ClassName()));
        Component = Name == "Elsewhere" ? &elsewhere : nullptr;
    };
    reader.ReadRootComponent(form.get());
    EXPECT_EQ(asked, std::vector<std::string>{"Elsewhere:TTestWidget"});
    EXPECT_EQ(elsewhere.Caption(), "from the stream");
    EXPECT_EQ(form->ComponentCount(), 2);

    // The form has no Ghost and there is no callback, so the read throws. The form must keep its
    // two components and not be left in a reading state.
    EXPECT_THROW(Read(FormWithAncestorEntry("Ghost"), form.get()), plat::EReadError);
    EXPECT_EQ(form->ComponentCount(), 2);
    EXPECT_TRUE((form->ComponentState() * kReadingStates).Empty());
}

TEST_F(Filer, AReferenceOutsideTheTreeLeavesThePropertyUnset)
{
    auto form = MakeForm();
    auto* widget = static_cast<TTestWidget*>(form->Components(0));
    widget->SetBuddy(static_cast<TTestWidget*>(form->Components(1)));
    std::string bytes = Write(form.get());
    const std::string other = std::string(1, '\x05') + "Other";
    // "Ghost" is the same length as "Other", so the seven bytes (the byte before the name, the
    // length, and five characters) are swapped one for one and the stream keeps its size.
    bytes.replace(bytes.find(std::string(1, '\x0a') + other), 7, std::string(1, '\x0a') + "\x05Ghost");
    TTestWidget read(nullptr);
    Read(bytes, &read);
    // The unresolved name leaves Buddy null without throwing, and no component is built for it.
    EXPECT_EQ(static_cast<TTestWidget*>(read.Components(0))->Buddy(), nullptr);
    EXPECT_EQ(read.ComponentCount(), 2);
}

TEST_F(Filer, NestingDeeperThan64IsRefused)
{
    // The two depths sit on either side of kMaxStreamNesting, so one read must succeed and the
    // other must throw.
    for (const int depth : {63, 65}) {
        SCOPED_TRACE(depth);
        plat::TMemoryStream stream;
        plat::TWriter writer(stream);
        writer.WriteSignature();
        // Each entry's class, name and end of properties come before the previous entry is closed,
        // so every widget is nested inside the last one.
        for (int level = 0; level <= depth; ++level) {   // the root and depth children, each inside the last
            writer.WriteStr("TTestWidget");
            writer.WriteStr("W" + std::to_string(level));
            writer.WriteListEnd();   // no properties
        }
        // One end for each of the depth + 1 entries closes its list of children, from the
        // innermost out.
        for (int level = 0; level <= depth; ++level) {
            writer.WriteListEnd();   // no more children
        }
        stream.SetPosition(0);
        plat::TReader reader(stream);
        if (depth < plat::kMaxStreamNesting) {
            // The unique_ptr takes the built root and frees the whole chain when the iteration
            // ends.
            std::unique_ptr<plat::TComponent> root(reader.ReadRootComponent(nullptr));
            EXPECT_EQ(root->ComponentCount(), depth);   // every widget is owned by the root
        } else {
            EXPECT_THROW(reader.ReadRootComponent(nullptr), plat::EReadError);
        }
    }
}

} // namespace
