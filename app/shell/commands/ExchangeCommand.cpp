/*
 * Runs a profile or macro file operation asked for from a shell. The path is first made absolute
 * and both arguments are length-checked; then the single-instance lock decides the route. If
 * another copy holds the lock, the request goes to that copy and its reply becomes the exit code.
 * Otherwise this process opens the selected model's store itself, performs the exchange and closes
 * the store. Each refusal prints one line on standard error and returns 1.
 */
#include "shell/commands/ExchangeCommand.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "device_access/DeviceDescription.h"
#include "device_access/device_list/DeviceList.h"
#include "orv/Manager.h"
#include "platform/DesktopLanguage.h"
#include "platform/SingleInstance.h"
#include "platform/UserFolders.h"
#include "shell/AppSettings.h"
#include "shell/ExchangeProblemText.h"
#include "shell/Folders.h"
#include "shell/LangText.h"
#include "shell/Language.h"
#include "shell/SoftwareInfo.h"
#include "store/ConfigStore.h"
#include "text/Utf8.h"

namespace vantrel {

namespace {

// Language-text number of the word for a profile, passed to the exchange as context.profileWord.
constexpr int kProfileWordText = 60;
// The running copy answers once the operation is done; a file operation takes far less.
constexpr int kReplyTimeoutMs = 30000;
// A copy that holds the lock but is still starting has no socket yet.
constexpr auto kStartingPatience = std::chrono::seconds(5);

// Line breaks in the reason become spaces, so the refusal stays a single line on standard error.
int Refused(std::string_view reason) {
    std::string line(reason);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "vantrel: %s\n", line.c_str());
    return 1;
}

int Refused(std::wstring_view reason) {
    return Refused(text::ToUtf8(reason));
}

int AskRunningCopy(const std::string& folder, const std::string& name, const ExchangeRequest& request) {
    const InstanceMessage message = InstanceMessage::Exchange(std::string(ExchangeVerbName(request.verb)),
                                                              ExchangeRequestArguments(request));
    InstanceReplyLine reply;
    // NoProgram is retried every 100 ms for up to five seconds, covering a copy that holds the
    // lock but has no socket yet; any other outcome ends the loop at once.
    const auto giveUp = std::chrono::steady_clock::now() + kStartingPatience;
    InstanceRequestOutcome outcome = InstanceRequestOutcome::NoProgram;
    for (;;) {
        outcome = SendInstanceRequest(folder, name, message, kReplyTimeoutMs, reply);
        if (outcome != InstanceRequestOutcome::NoProgram || std::chrono::steady_clock::now() > giveUp) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Anything but Answered is refused with this fixed sentence, including a NoProgram left over
    // after the patience ran out.
    if (outcome != InstanceRequestOutcome::Answered) return Refused("The running program did not answer.");
    return reply.ok ? 0 : Refused(reply.reason);
}

// The model the window would show: the stored one, else the first of config.xml.
const DeviceModelRecord* SelectedModel(const DeviceList& list) {
    // A stored type that matches no listed model falls back to the first model without notice.
    const int stored = ReadDeviceType();
    for (const DeviceModelRecord& model : list.models)
        if (model.deviceType == stored) return &model;
    return list.models.empty() ? nullptr : &list.models.front();
}

int RunOnStore(const ExchangeRequest& request) {
    // The language is chosen as at start-up, so problem texts and the profile word match the
    // window's, but the choice is not written back.
    SetLanguageId(ChooseStartupLanguage(ReadLanguageId(), DesktopLanguageName()).languageId);
    DeviceList list;
    ReadDeviceList(text::PathToBytes(GetExeFolder()) + "/config.xml", list);
    const DeviceModelRecord* model = SelectedModel(list);
    if (!model) return Refused("No mouse model is known: config.xml lists none.");
    const std::wstring folder = GetUserDataFolder();
    if (folder.empty()) return Refused("No home folder is known (HOME and XDG_DATA_HOME are unset).");
    // Profiles are made by the window, with the desktop's pointer settings; a shell command never starts
    // a model's profiles on its own.
    const std::string file = ConfigStore::DatabaseFileFor(folder, model->modelKey);
    // Checked before opening, so a model without a stored profile file is refused instead of
    // opened.
    if (!std::filesystem::is_regular_file(file))
        return Refused("No profiles of " + text::ToUtf8(model->name) +
                       " are stored yet: start the program once first.");
    ConfigStore store;
    if (!store.OpenDatabase(folder, model->modelKey))
        return Refused("The profile file \"" + file + "\" cannot be used.");

    ExchangeContext context;
    context.store = &store;
    context.activeProfile = store.GetActiveProfile();
    DeviceDescription description;
    // When the description cannot be read, hasLighting keeps the context's default.
    if (ReadDeviceDescription(text::PathToBytes(GetModuleFolder() + L"device/" + model->modelKey + L".xml"),
                              description))
        context.hasLighting = description.lighting.value_or(false);
    context.profileWord = GetLangText(kProfileWordText);
    const ExchangeResult result = PerformExchange(context, request);
    // The store is closed whatever the result; a failed operation is reported ahead of a failed
    // close.
    const bool closed = store.CloseDatabase();
    if (!result.ok) return Refused(ExchangeProblemText(result.problem));
    if (!closed) return Refused("The profile file \"" + file + "\" could not be closed.");
    return 0;
}

}  // namespace

int RunExchangeCommand(ExchangeRequest request) {
    // The running copy has a working folder of its own.
    std::error_code error;
    // For example "macro.xml" given in /home/u becomes "/home/u/macro.xml"; the file need not
    // exist.
    const std::filesystem::path absolute = std::filesystem::absolute(request.path, error);
    if (error)
        return Refused("The path \"" + request.path + "\" cannot be made absolute: " + error.message());
    request.path = absolute.string();
    // The limits apply to the absolute path, since that is the form sent to a running copy or used
    // here.
    if (request.path.size() > kMaxExchangeArgumentBytes) return Refused("The path is too long.");
    if (text::ToUtf8(request.macroName).size() > kMaxExchangeArgumentBytes)
        return Refused("The macro name is too long.");

    LoadSoftwareInfo();
    const std::string name = AppFileName(Orv::Manager::GetDeviceName());
    const std::string runtimeFolder = XdgRuntimeDir();
    const std::unique_ptr<SingleInstance> instance = SingleInstance::Claim(runtimeFolder, name);
    // The instance object lives until the return, so during a local run the lock is held
    // throughout.
    if (instance->role() == SingleInstance::Role::Second) return AskRunningCopy(runtimeFolder, name, request);
    // Holding the lock keeps a window from starting on the same store meanwhile.
    return RunOnStore(request);
}

}  // namespace vantrel
