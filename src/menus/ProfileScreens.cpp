/*
 * Runs the three profile screens: one creates a profile, one selects the current one, and one
 * renames, re-rates or deletes. Each Start builds its widgets and wires the handlers, which check
 * their input, go to the database through TryReading or TryWriting, and report trouble in a
 * message dialog. Profiles are looked up by name, and in the lists that name is taken from the
 * selected row's text. Creating or selecting a profile stores its name as the current username
 * before the home scene loads.
 */
#include "menus/ProfileScreens.h"

#include <algorithm>
#include <optional>

#include "menus/DialogTexts.h"
#include "menus/Profiles.h"
#include "menus/SceneLoader.h"
#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "persistence/StoredKeys.h"
#include "persistence/StoredSettings.h"
#include "table/SceneNames.h"

namespace chess {

using namespace platform;

namespace {

// A profile's row in the lists: its name.
class ProfileItem : public ListItem {
public:
    ProfileItem(App& app, std::string nodeName, float width, const std::string& userName)
        : ListItem(app, std::move(nodeName), width) {
        nameText = AddLabel(name + " Name", userName, 40.0f, width - 80.0f, 38.0f);
    }
    // Doubles as the row's key: selecting, updating and deleting look the profile up by this text,
    // so it has to match the stored name exactly.
    Text* nameText;
};

// The profile of that name (not valid when there is none); nothing when it could not be read.
std::optional<PlayerDb::PlayerRecord> FindProfile(const std::string& name) {
    PlayerDb::PlayerRecord record;
    // Keeps two cases apart for callers: an empty optional means the read failed, while a record
    // with isValid false means the name is free.
    if (!TryReading("reading a profile",
                    [&](PlayerDbReader& reader) { record = reader.TryGetPlayersRecord(name); }))
        return std::nullopt;
    return record;
}

void FillProfileList(App& app, ListWithPreview& layout) {
    std::vector<PlayerDb::PlayerRecord> players;
    if (!TryReading("reading the profiles",
                    [&](PlayerDbReader& reader) { players = reader.ReadAllPlayers(); }))
        layout.ShowReadFailure();
    int number = 0;
    for (const PlayerDb::PlayerRecord& player : players) {
        // Rows are named by position, "Profile1", "Profile2" and so on.
        auto* item = layout.Add<ProfileItem>(app, "Profile" + std::to_string(++number),
                                             layout.ItemWidth(), player.userName);
        // The general list item's ID field carries the profile's ID here.
        item->gameID = player.playerID;
    }
}

std::string SelectedName(const ListWithPreview& layout) {
    // The cast holds because FillProfileList puts only ProfileItem rows into these lists. With
    // nothing selected the result is an empty string.
    auto* item = static_cast<ProfileItem*>(layout.selected);
    return item != nullptr ? item->nameText->text : std::string();
}

}  // namespace

bool IsBlankName(const std::string& name) {
    // An empty name counts as blank too, since all_of is true for an empty range. Only the space
    // character is tested, so a tab makes a name not blank.
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

std::string Counted(size_t count, const std::string& what) {
    // Only a count of one takes the singular: "1 saved game", but "0 saved games".
    return std::to_string(count) + " " + what + (count == 1 ? " game" : " games");
}

// What the deletion takes with it: nothing is left behind without its profile.
std::string GamesGoingWith(size_t saved, size_t finished) {
    // The result is appended to a finished sentence, hence the leading space, and is empty when
    // there is nothing to mention. For 2 saved and 1 finished it reads " Its 2 saved games and 1
    // finished game will be deleted with it."
    if (saved == 0 && finished == 0) return "";
    std::string games;
    if (saved > 0) games = Counted(saved, "saved");
    if (saved > 0 && finished > 0) games += " and ";
    if (finished > 0) games += Counted(finished, "finished");
    return " Its " + games + " will be deleted with it.";
}

std::string UsernameTakenMessage(const std::string& name) {
    return "Username '" + name + "' is already taken, please choose a different username.";
}

void ProfileCreationUI::Start(App& app) {
    app_ = &app;
    const TitleBar bar = AddTitleBar(app, Root(), "Create profile");
    // loader_ is still null here. The handler captures this and reads the field only on a tap, by
    // which time Start has filled it in.
    bar.btnBack->onClick = [this] { loader_->LoadScene(SceneNames::START_SCENE); };
    SetBackButton(bar.btnBack);
    FormLayout form(Root(), 260.0f);
    txtUsername = form.AddField("txtUsername", "Username", "Your name");
    drpDifficulty =
        form.AddDropdown("drpDifficulty", "Default strength", StrengthDropdownOptions());
    auto* create = Root().Add<Button>("btnCreate", Vec2{760.0f, 120.0f}, "Create");
    create->position = {CANVAS_WIDTH / 2, ListWithPreview::ACTION_Y};
    create->onClick = [this] { CreateBtn(); };
    message = Root().Add<PopUpMessage>(app);
    loader_ = Root().Add<SceneLoader>(app);
}

void ProfileCreationUI::CreateBtn() {
    const std::string name = txtUsername->value;
    // Entry 0 of the dropdown counts as no choice. The checks that need no database come first, so
    // a form with gaps is turned down without a read.
    if (drpDifficulty->value == 0) return message->ShowText(DialogTexts::invalidDifficulty);
    if (IsBlankName(name)) return message->ShowText(DialogTexts::usernameIsRequired);
    const std::optional<PlayerDb::PlayerRecord> existing = FindProfile(name);
    if (!existing) return message->ShowText(DialogTexts::databaseReadError);
    if (existing->isValid) return message->ShowText(UsernameTakenMessage(name));
    const bool written = TryWriting("creating a profile", [&](PlayerDbWriter& writer) {
        // The strength is stored as the dropdown index in decimal, so entry 3 becomes "3";
        // ProfileManagerUI::Selected turns it back into an index.
        writer.WriteToPlayers(
            PlayerDb::PlayerRecord(0, name, std::to_string(drpDifficulty->value), false));
    });
    if (!written) return message->ShowText(DialogTexts::databaseError);
    // Comes after the successful write, so a failed creation leaves the current profile as it was.
    GetSettingsStore().SetString(StoredKeys::USERNAME, name);
    loader_->LoadScene(SceneNames::HOME_SCENE);
}

void ProfileSelectionUI::Start(App& app) {
    ListWithPreview::Options options;
    options.title = "Select profile";
    options.emptyText = "No profiles yet.";
    options.preview = false;
    options.actionCaption = "Select";
    layout = std::make_unique<ListWithPreview>(app, Root(), options);
    layout->btnBack->onClick = [this] { loader_->LoadScene(SceneNames::START_SCENE); };
    SetBackButton(layout->btnBack);
    layout->btnAction->onClick = [this] { SelectBtn(); };
    // The button starts disabled and follows the selection through the two callbacks below.
    SetUsable(*layout->btnAction, false);
    layout->onSelect = [this](ListItem&) { SetUsable(*layout->btnAction, true); };
    layout->onDeselect = [this] { SetUsable(*layout->btnAction, false); };
    FillProfileList(app, *layout);
    loader_ = Root().Add<SceneLoader>(app);
}

void ProfileSelectionUI::SelectBtn() {
    // Guards against a call without a selection, which would store an empty username.
    if (layout->selected == nullptr) return;
    GetSettingsStore().SetString(StoredKeys::USERNAME, SelectedName(*layout));
    loader_->LoadScene(SceneNames::HOME_SCENE);
}

void ProfileManagerUI::Start(App& app) {
    app_ = &app;
    ListWithPreview::Options options;
    options.title = "Manage profiles";
    options.emptyText = "No profiles yet.";
    options.preview = false;
    options.actionCaption = "Delete";
    options.listBottomRoom = 760.0f;
    layout = std::make_unique<ListWithPreview>(app, Root(), options);
    layout->btnBack->onClick = [this] { loader_->LoadScene(SceneNames::START_SCENE); };
    SetBackButton(layout->btnBack);
    btnDelete = layout->btnAction;
    btnDelete->normalColor = palette::WARNING;
    btnDelete->onClick = [this] { DeleteBtn(); };

    updatePanel = Root().Add<Node>("UpdatePanel");
    FormLayout form(*updatePanel, 1000.0f);
    txtOldName = form.AddField("txtOldName", "Profile", "Choose a profile above");
    // Shows which profile is being edited and cannot be typed into, because UpdateBtn uses its
    // value as the key of the row to change.
    txtOldName->interactable = false;
    txtNewName = form.AddField("txtNewName", "New name", "Keep the name");
    drpDifficulty =
        form.AddDropdown("drpDifficulty", "Default strength", StrengthDropdownOptions());
    btnUpdate =
        updatePanel->Add<Button>("btnUpdate", Vec2{440.0f, 110.0f}, "Update", palette::ACCENT);
    btnUpdate->position = {CANVAS_WIDTH / 2, form.NextY() + 20.0f};
    btnUpdate->onClick = [this] { UpdateBtn(); };

    message = Root().Add<PopUpMessage>(app);
    confirmation = Root().Add<PopUpYesNo>(app);
    // Set once for the life of the screen: the dialog keeps its action between showings, and
    // Delete reads the selection anew each time.
    confirmation->SetAction([this](PopUpYesNo::Anwser answer) { Delete(answer); });
    layout->onSelect = [this](ListItem& item) { Selected(item); };
    layout->onDeselect = [this] { Cleared(); };
    FillProfileList(app, *layout);
    // Puts the form into its unselected state. It touches the fields, the panel and btnDelete, so
    // it has to follow their creation.
    Cleared();
    loader_ = Root().Add<SceneLoader>(app);
}

// Switches the form and the Delete button together, so both are usable only while a profile is
// selected.
void ProfileManagerUI::SetPanelUsable(bool usable) {
    updatePanel->interactable = usable;
    updatePanel->opacity = usable ? 1.0f : 0.8f;
    SetUsable(*btnDelete, usable);
}

// Fills the form from the database rather than from the row, which holds only the name. A failed
// read gives a default record instead of stopping.
void ProfileManagerUI::Selected(ListItem& item) {
    const PlayerDb::PlayerRecord record =
        FindProfile(static_cast<ProfileItem&>(item).nameText->text)
            .value_or(PlayerDb::PlayerRecord());
    txtOldName->SetValue(record.userName, false);
    txtNewName->SetValue("", false);
    int strength = 0;
    // stoi throws on text that does not start with a number, such as an empty string, and on
    // numbers too large for an int. Both end as 0, the entry UpdateBtn refuses, so the user has to
    // pick a strength before saving.
    try {
        strength = std::stoi(record.defaultDifficulty);
    } catch (const std::exception&) {
        strength = 0;
    }
    // A number that parses may still lie outside the dropdown: with six options, "5" is kept and
    // "6" becomes 0.
    if (strength < 0 || strength >= static_cast<int>(drpDifficulty->options.size())) strength = 0;
    drpDifficulty->SetValue(strength, false);
    SetPanelUsable(true);
}

void ProfileManagerUI::Cleared() {
    txtOldName->SetValue("", false);
    txtNewName->SetValue("", false);
    drpDifficulty->SetValue(0, false);
    SetPanelUsable(false);
}

void ProfileManagerUI::UpdateBtn() {
    if (layout->selected == nullptr) return;
    const std::string oldName = txtOldName->value;
    const std::string newName = txtNewName->value;
    if (drpDifficulty->value == 0) return message->ShowText(DialogTexts::invalidDifficulty);
    if (IsBlankName(newName)) return message->ShowText(DialogTexts::usernameIsRequired);
    // An unchanged name skips the lookup, which would find this very profile and report the name
    // as taken. That way the strength can be changed alone.
    if (newName != oldName) {
        const std::optional<PlayerDb::PlayerRecord> existing = FindProfile(newName);
        if (!existing) return message->ShowText(DialogTexts::databaseReadError);
        if (existing->isValid) return message->ShowText(UsernameTakenMessage(newName));
    }
    const bool written = TryWriting("updating a profile", [&](PlayerDbWriter& writer) {
        writer.UpdatePlayers(oldName, newName, std::to_string(drpDifficulty->value));
    });
    if (!written) return message->ShowText(DialogTexts::databaseError);
    // The row has to follow the rename, because SelectedName reads it for a later deletion. The
    // old-name field is the key of the next update, so it moves along as well.
    static_cast<ProfileItem*>(layout->selected)->nameText->text = newName;
    txtOldName->SetValue(newName, false);
    txtNewName->SetValue("", false);
}

// Deletes nothing itself: it counts the games that would go, puts them into the question and
// leaves the rest to Delete.
void ProfileManagerUI::DeleteBtn() {
    if (layout->selected == nullptr) return;
    const std::string name = SelectedName(*layout);
    size_t saved = 0;
    size_t finished = 0;
    const bool read = TryReading("counting a profile's games", [&](PlayerDbReader& reader) {
        const PlayerDb::PlayerRecord profile = reader.TryGetPlayersRecord(name);
        // Leaves only the lambda. Both counts stay 0, and the question then mentions no games.
        if (!profile.isValid) return;
        saved = reader.ReadSavedGames(profile.playerID).size();
        finished = reader.ReadGameRecords(profile.playerID).size();
    });
    if (!read) return message->ShowText(DialogTexts::databaseError);
    confirmation->SetMessage("Are you sure you want to delete '" + name +
                             "' profile, this action can not be undone." +
                             GamesGoingWith(saved, finished));
    confirmation->Show();
}

void ProfileManagerUI::Delete(PopUpYesNo::Anwser anwser) {
    // Runs after the dialog has faded out, for No as well as Yes, so both the answer and the
    // selection are checked here.
    if (anwser != PopUpYesNo::Anwser::Yes || layout->selected == nullptr) return;
    const std::string name = SelectedName(*layout);
    const bool written = TryWriting(
        "deleting a profile", [&](PlayerDbWriter& writer) { writer.DeletePlayerWithGames(name); });
    if (!written) return message->ShowText(DialogTexts::databaseError);
    // The row goes only after the database has accepted the deletion, so after a failure the list
    // still shows the profile.
    layout->Remove(*layout->selected);
}

// Registers factories rather than scenes, so a new scene object is made each time one is called.
// The names have to be registered before a LoadScene call asks for them.
void RegisterProfileScreens(App& app) {
    app.RegisterScene(SceneNames::PROFILE_CREATION_SCENE,
                      [] { return std::make_unique<ProfileCreationUI>(); });
    app.RegisterScene(SceneNames::PROFILE_SELECTION_SCENE,
                      [] { return std::make_unique<ProfileSelectionUI>(); });
    app.RegisterScene(SceneNames::PROFILE_MANAGER_SCENE,
                      [] { return std::make_unique<ProfileManagerUI>(); });
}

}  // namespace chess
