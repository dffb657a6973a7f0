// Entry-field validation on the headless back end: the required-input rule
// on focus loss with its one report and the focus brought back, soft
// validation, ValidateContents and ValidateSelf, and the controller's walks
// over its form's fields.
#include "tests/widgets/pages/pgc_entry_field_fixture.h"

#include "platform/controls/virtual_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace qel::test {
namespace {

using Opts = TPgcEntryFieldOptions;

class TEntryValidationTest : public TEntryFieldTest {
protected:
    TTestEntryField* AddRequiredField()
    {
        TTestEntryField* field = AddField(EfString);
        // Adds efoInputRequired to whatever options AddField already set, so those options stay
        // on.
        field->SetOptions(field->Options() + Opts{efoInputRequired});
        return field;
    }
};

TEST_F(TEntryValidationTest, LeavingARequiredBlankFieldReportsOnceAndBringsTheFocusBack)
{
    TTestEntryField* first = AddRequiredField();
    TTestEntryField* second = AddRequiredField();
    // The focus starts on first, so the Tab below is a focus loss from a blank required field.
    Focus(first);
    // Arming the expected box first lets the report raised by the focus loss be answered with OK
    // instead of blocking the headless run.
    Dialogs.ExpectMessageBox(plat::mbOK, "A value is required in this field");
    // The Tab aims at second, but first fails the required rule on leaving and the focus returns
    // to it, so second never gets its own focus-loss validation.
    Key(plat::VK_TAB);
    EXPECT_EQ(Dialogs.Shown().size(), 1u) << "one report, though the second field is blank too";
    EXPECT_TRUE(first->Focused()) << "the focus came back";
    EXPECT_EQ(first->LastError(), epeInputRequired);
    EXPECT_EQ(second->LastError(), 0) << "the second field was not validated";
    // Once the report has been shown the pending flag is off again, though ErrorText still holds
    // the message that was shown.
    EXPECT_FALSE(Controller->ErrorPending());
    EXPECT_EQ(Controller->ErrorText(), "A value is required in this field");
    EXPECT_FALSE(first->StateFlags().Contains(sefErrorPending));

    // Filled in, the field can be left.
    Host.TypeText("x");
    // With a value typed, the same Tab now passes validation and the focus stays on second.
    Key(plat::VK_TAB);
    EXPECT_TRUE(second->Focused());
    EXPECT_EQ(first->LastError(), 0);
}

TEST_F(TEntryValidationTest, EditNotificationsNameTheOtherControl)
{
    TTestEntryField* first = AddField(EfString);
    TTestEntryField* second = AddField(EfString);
    using TNote = std::pair<plat::TObject*, plat::TWinControl*>;
    std::vector<TNote> pre;
    std::vector<TNote> post;
    // Each pair records the sender and the control that is losing the focus at that moment.
    Controller->OnPreEdit = [&](plat::TObject* Sender, plat::TWinControl* Losing) { pre.emplace_back(Sender, Losing); };
    Controller->OnPostEdit = [&](plat::TObject* Sender, plat::TWinControl* Gaining) {
        post.emplace_back(Sender, Gaining);
    };
    Focus(first);
    Focus(second);
    ASSERT_FALSE(pre.empty());
    // The last entry is checked because focusing first may have added one of its own; moving on to
    // second names first as the control losing the focus.
    EXPECT_EQ(pre.back(), TNote(second, first));
    // Exactly one post-edit arrives, from leaving first, and it names second as the control
    // gaining the focus.
    EXPECT_EQ(post, (std::vector<TNote>{TNote(first, second)}));
}

TEST_F(TEntryValidationTest, GoingToASpecialButtonValidatesWithoutHoldingTheFocus)
{
    TTestEntryField* first = AddRequiredField();
    TTestEntryField* special = AddField(EfString);
    // Only the control compared equal to special is reported as special; every other control gets
    // false.
    Controller->OnIsSpecialControl = [&](plat::TObject*, plat::TWinControl* Control, bool& Special) {
        Special = Control == special;
    };
    std::vector<bool> validating;   // sefValidating, each time the field validated
    // Records whether sefValidating was set at the moment the user validation ran.
    first->OnUserValidation = [&](plat::TObject*, std::uint16_t&) {
        validating.push_back(first->StateFlags().Contains(sefValidating));
    };
    Focus(first);
    // Clearing Modified before the move lets the test check that validating on the way to a
    // special control leaves the flag as it was.
    first->SetModified(false);
    Focus(special);
    EXPECT_TRUE(special->Focused());
    EXPECT_EQ(validating, std::vector<bool>{false}) << "validated once, not as a validation in progress";
    EXPECT_TRUE(Dialogs.Shown().empty()) << "no report";
    EXPECT_FALSE(first->Modified()) << "Modified is kept";
    EXPECT_TRUE(first->StateFlags().Contains(sefValPending)) << "the validation is still to come";
}

TEST_F(TEntryValidationTest, SoftValidationMarksTheFieldInvalidAndLetsTheFocusGo)
{
    TTestEntryField* first = AddRequiredField();
    TTestEntryField* second = AddField(EfString);
    // Soft validation stacked on the required rule: the blank field fails, but the focus may still
    // leave it.
    first->SetOptions(first->Options() + Opts{efoSoftValidation});
    Focus(first);
    Key(plat::VK_TAB);
    EXPECT_TRUE(second->Focused());
    EXPECT_FALSE(first->IsValid());
    EXPECT_TRUE(Dialogs.Shown().empty());
    // A value set in code, not typed, also clears the invalid mark.
    first->SetAsString("filled");
    EXPECT_TRUE(first->IsValid()) << "a value taken in clears the mark";
}

TEST_F(TEntryValidationTest, ValidateContentsReportsOnlyWhenAskedAndNeverForAHiddenField)
{
    TTestEntryField* field = AddRequiredField();
    // With false the failure code is returned without a report; the Pump flushes anything posted,
    // and still no dialog appears.
    EXPECT_EQ(field->ValidateContents(false), epeInputRequired);
    Pump();
    EXPECT_TRUE(Dialogs.Shown().empty());
    std::vector<std::uint16_t> reported;
    // Collecting codes in OnError counts the reports without relying on a dialog.
    field->OnError = [&](plat::TObject*, std::uint16_t Code, const std::string&) { reported.push_back(Code); };
    // ValidateSelf returns false on failure and posts a report, so the code only arrives after the
    // Pump.
    EXPECT_FALSE(field->ValidateSelf());
    Pump();
    EXPECT_EQ(reported, (std::vector<std::uint16_t>{epeInputRequired}));
    field->Hide();
    // Even with a report asked for, a hidden field returns 0 and posts nothing.
    EXPECT_EQ(field->ValidateContents(true), 0);
    Pump();
    EXPECT_EQ(reported.size(), 1u) << "nothing posted for a hidden field";
}

TEST_F(TEntryValidationTest, ErrorCodesReportTheirTexts)
{
    TTestEntryField* field = AddField(EfString);
    Controller->SetErrorText("Custom failure");
    std::vector<std::string> texts;
    field->OnError = [&](plat::TObject*, std::uint16_t, const std::string& Text) { texts.push_back(Text); };
    // The application's codes take the controller's text as it stands: first.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {40000, "Custom failure"}, {256, "Value is not within required range"}, {257, "Value is not valid for this field type"},
        {262, "This field should be either empty or completely full"}, {5, "Entry Error"}, {300, "Entry Error"}};
    for (const auto& [code, text] : cases) {
        // The code goes in as the message parameter: 40000 uses the controller's own text
        // unchanged, the listed library codes map to their texts, and 5 and 300 fall back to
        // "Entry Error".
        field->Perform(PGCM_REPORTERROR, code);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), text) << code;
    }
    EXPECT_EQ(Controller->ErrorText(), "Entry Error") << "the controller keeps the last text";
    field->Perform(PGCM_REPORTERROR, 0);
    // Code 0 adds no entry, so the count stays at the six cases.
    EXPECT_EQ(texts.size(), std::size(cases)) << "code 0 reports nothing";
}

TEST_F(TEntryValidationTest, UninitializedRequiredFieldsFailUntilModified)
{
    TTestEntryField* field = AddField(EfLongInt);
    // SetOptions replaces the whole set here, leaving only the required rule.
    field->SetOptions(Opts{efoInputRequired});
    field->SetAsInteger(5);
    // The field holds 5, yet marked uninitialized it still fails the required rule.
    field->SetUninitialized(true);
    EXPECT_EQ(field->ValidateContents(false), epeInputRequired);
    field->SetModified(true);
    EXPECT_EQ(field->ValidateContents(false), 0);
    // Read-only together with required: unmodified and uninitialized, it still passes.
    field->SetOptions(Opts{efoInputRequired, efoReadOnly});
    field->SetModified(false);
    EXPECT_EQ(field->ValidateContents(false), 0) << "a read-only field is never required";
}

TEST_F(TEntryValidationTest, ValidateEntryFieldsExWithoutReportOrFocusValidatesEveryField)
{
    // Three required blank fields in creation order, followed by a plain field that passes.
    TTestEntryField* fields[] = {AddRequiredField(), AddRequiredField(), AddRequiredField()};
    AddField(EfString);
    // Without report or focus the walk does not stop at the first failure: every required field
    // gets its error code, and the first failing one is returned.
    EXPECT_EQ(Controller->ValidateEntryFieldsEx(false, false), fields[0]);
    for (TTestEntryField* field : fields) {
        EXPECT_EQ(field->LastError(), epeInputRequired) << field->Name();
    }
    Pump();
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_FALSE(Controller->ErrorPending());
}

TEST_F(TEntryValidationTest, ValidateEntryFieldsReportsTheFirstFailureAndFocusesIt)
{
    // The leading plain field passes, so the first required field is the first failure.
    AddField(EfString);
    TTestEntryField* first = AddRequiredField();
    TTestEntryField* second = AddRequiredField();
    Dialogs.ExpectMessageBox(plat::mbOK, "required");
    EXPECT_EQ(Controller->ValidateEntryFields(), first);
    // The flag stays set until the posted report and focus change are handled; the Pump below
    // clears it through the focus entry.
    EXPECT_TRUE(Controller->ErrorPending());
    EXPECT_EQ(second->LastError(), 0) << "the walk ended at the first failure";
    Pump();
    EXPECT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_TRUE(first->Focused());
    EXPECT_FALSE(Controller->ErrorPending()) << "cleared by the focus entry";
}

TEST_F(TEntryValidationTest, WhileAnErrorIsPendingTheWalkPostsNothing)
{
    TTestEntryField* first = AddRequiredField();
    AddRequiredField();
    // A preset pending flag keeps both walks from posting: each still returns the failing field,
    // but no dialog appears and the focus does not move.
    Controller->SetErrorPending(true);
    EXPECT_EQ(Controller->ValidateEntryFieldsEx(true, true), first);
    Pump();
    EXPECT_TRUE(Dialogs.Shown().empty());
    EXPECT_FALSE(first->Focused());
    EXPECT_EQ(Controller->ValidateTheseEntryFields({first}), first);
    Pump();
    EXPECT_TRUE(Dialogs.Shown().empty());
}

TEST_F(TEntryValidationTest, ValidateTheseEntryFieldsTakesTheGivenFieldsEvenHidden)
{
    TTestEntryField* valid = AddField(EfString);
    TTestEntryField* hidden = AddRequiredField();
    hidden->Hide();
    // The list may include the controller itself, which is not an entry field; nullptr means no
    // given field failed.
    EXPECT_EQ(Controller->ValidateTheseEntryFields({valid, Controller, hidden}), nullptr)
        << "a hidden field passes ValidateContents";
    TTestEntryField* failing = AddRequiredField();
    Dialogs.ExpectMessageBox(plat::mbOK);
    EXPECT_EQ(Controller->ValidateTheseEntryFields({valid, failing}), failing);
    Pump();
    EXPECT_TRUE(failing->Focused());
    // The full walk skips the earlier hidden required field and returns failing, which comes after
    // it.
    EXPECT_EQ(Controller->ValidateEntryFieldsEx(false, false), failing) << "hidden fields are passed over";
}

TEST_F(TEntryValidationTest, MarkAsUninitializedOnlyForAFormOrFrameOwner)
{
    TTestEntryField* field = AddField(EfString);
    // Here the controller belongs to the fixture's form, so marking reaches the field both on and
    // off.
    Controller->MarkAsUninitialized(true);
    EXPECT_TRUE(field->Uninitialized());
    Controller->MarkAsUninitialized(false);
    EXPECT_FALSE(field->Uninitialized());

    // A bare component as owner: neither the marking nor the walk reaches the field it owns.
    plat::TComponent dataModule(nullptr);
    auto* elsewhere = new TPgcController(&dataModule);
    auto* owned = new TTestEntryField(&dataModule, EfString);
    elsewhere->MarkAsUninitialized(true);
    EXPECT_FALSE(owned->Uninitialized());
    EXPECT_EQ(elsewhere->ValidateEntryFieldsEx(false, false), nullptr);
}

TEST_F(TEntryValidationTest, AFieldFollowsTheEpochOfItsController)
{
    TTestEntryField* field = AddField(EfDate);
    Controller->SetEpoch(1950);
    field->SetEpoch(1500);
    // 1500 lies before the controller's 1950.
    EXPECT_EQ(field->Epoch(), 1950) << "1500 is ignored";
    field->SetEpoch(1980);
    EXPECT_EQ(field->Epoch(), 1980);
    // Setting the controller's own value makes the field follow the controller again, as the
    // change to 2000 shows.
    field->SetEpoch(1950);
    EXPECT_EQ(field->Epoch(), 1950);
    Controller->SetEpoch(2000);
    EXPECT_EQ(field->Epoch(), 2000) << "the same epoch as the controller is stored as 0";
    // An OnGetEpoch handler overrides both the stored value and the controller's.
    field->OnGetEpoch = [&](plat::TObject*, int& Epoch) { Epoch = 1900; };
    EXPECT_EQ(field->Epoch(), 1900);
}

} // namespace
} // namespace qel::test
