#pragma once

#include <memory>
#include <string>

#include "menus/FormLayout.h"
#include "menus/ListWithPreview.h"
#include "menus/PopUpDialogs.h"
#include "platform/App.h"

namespace chess {

class SceneLoader;

// "ProfileCreationScene": a name and a default strength make a new profile.
class ProfileCreationUI : public platform::Scene {
public:
    void Start(platform::App& app) override;
    void CreateBtn();

    platform::InputField* txtUsername = nullptr;
    platform::Dropdown* drpDifficulty = nullptr;
    PopUpMessage* message = nullptr;

private:
    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
};

// "ProfileSelectionScene": every profile; the chosen one becomes the current profile.
class ProfileSelectionUI : public platform::Scene {
public:
    void Start(platform::App& app) override;
    void SelectBtn();

    std::unique_ptr<ListWithPreview> layout;

private:
    SceneLoader* loader_ = nullptr;
};

// "ProfileManagerScene": renames a profile, changes its default strength or deletes it.
class ProfileManagerUI : public platform::Scene {
public:
    void Start(platform::App& app) override;
    void UpdateBtn();
    void DeleteBtn();
    void Delete(PopUpYesNo::Anwser anwser);

    std::unique_ptr<ListWithPreview> layout;
    platform::Node* updatePanel = nullptr;
    platform::InputField* txtOldName = nullptr;
    platform::InputField* txtNewName = nullptr;
    platform::Dropdown* drpDifficulty = nullptr;
    platform::Button* btnUpdate = nullptr;
    platform::Button* btnDelete = nullptr;
    PopUpMessage* message = nullptr;
    PopUpYesNo* confirmation = nullptr;

private:
    void Selected(ListItem& item);
    void Cleared();
    void SetPanelUsable(bool usable);

    platform::App* app_ = nullptr;
    SceneLoader* loader_ = nullptr;
};

// True when nothing is left of the name after removing every space.
bool IsBlankName(const std::string& name);
// "Username '<name>' is already taken, please choose a different username."
std::string UsernameTakenMessage(const std::string& name);

// Registers the three profile screens.
void RegisterProfileScreens(platform::App& app);

}  // namespace chess
