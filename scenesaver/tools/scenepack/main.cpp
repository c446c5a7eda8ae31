// scenepack: makes a player with a scene from a JSON manifest, shows the
// scene behind a player, and installs a saver as an XScreenSaver hack.

#include "HackInstall.h"
#include "Manifest.h"
#include "Packing.h"
#include "PhotoCommand.h"
#include "photos/LibraryMessages.h"
#include "platform/SignalRemovedFiles.h"
#include "platform/StandardOptions.h"
#include "platform/TextCodec.h"
#include "scene/Scene.h"
#include "scene/SceneBlock.h"

#include <QJsonDocument>
#include <QLoggingCategory>

#include <iostream>
#include <vector>

namespace {

// Printed by Usage after a wrong command line, and also handed to AnswerStandardOptions together
// with the program name.
const char* const kUsage =
    "usage: scenepack build MANIFEST.json -o OUT [--player PATH] [--raw]\n"
    "       scenepack dump FILE [--raw] [--json]\n"
    "       scenepack photos FOLDER... -o SAVER [--install NAME [--label TEXT]]\n"
    "                [--seconds N] [--transition SECONDS] [--effects all|gentle|LIST]\n"
    "                [--order shuffle|name|date] [--motion pan-zoom|none]\n"
    "                [--captions none|name|date|name+date] [--music FILE|FOLDER]\n"
    "                [--recursive] [--live] [--max-size WxH] [--player PATH] [--force]\n"
    "       scenepack install SCENE NAME [--label TEXT] [--user | --system | --prefix DIR]\n"
    "                                    [--player PATH] [--quiet]\n"
    "       scenepack --uninstall NAME [--user | --system | --prefix DIR]\n"
    "\n"
    "  build    append the manifest's scene to a copy of the player (default: the\n"
    "           SceneSaver beside scenepack); --raw writes the bare scene block\n"
    "  dump     list the items of the scene behind FILE; --json prints the whole\n"
    "           scene as a manifest, --raw reads FILE as a bare block\n"
    "  photos   make a saver of the photos in the folders (and single files):\n"
    "           fitted to the screen, upright, in a new order every run; with\n"
    "           --live the saver holds none and shows the one folder as it is\n"
    "           whenever it runs\n"
    "  install  install SCENE (a manifest or a saver) as the XScreenSaver hack NAME\n"
    "           with its settings description, system-wide when XScreenSaver's\n"
    "           folders can be written, else for this user, with a .desktop file\n"
    "           for other desktops' saver settings, and add it to the programs:\n"
    "           list in ~/.xscreensaver (the file as it was kept beside it)\n"
    "  --uninstall  take away all that install did for NAME\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

int Usage() {
    std::cerr << kUsage;
    // Returns kUsageErrorStatus rather than 1, so a wrong command line exits with a different
    // status from a failed operation reported by Fail.
    return kUsageErrorStatus;
}

int Fail(const std::string& message) {
    std::cerr << "scenepack: " << message << "\n";
    return 1;
}

int Build(const std::string& manifestPath, const std::string& outPath, const std::string& player,
          bool raw) {
    std::string error;
    if (!WriteManifestSaver(manifestPath, outPath, player, raw, error)) {
        return Fail(error);
    }
    return 0;
}

int Dump(const std::string& path, bool raw, bool json) {
    Bytes block;
    std::string why;
    // With raw, FILE itself is the block. Otherwise ReadAppendedBlock takes the block appended to
    // a player, and why carries its reason on failure.
    if (raw) {
        std::optional<Bytes> file = ReadFile(path);
        if (!file) {
            return Fail("cannot read " + path);
        }
        block = std::move(*file);
    } else if (!ReadAppendedBlock(path, block, why)) {
        return Fail(path + ": " + why);
    }
    CScene scene;
    if (!ReadSceneBlock(block, scene, why)) {
        return Fail(path + ": bad scene block: " + why);
    }
    if (json) {
        // The block's first four bytes, read little-endian, go to SceneToManifest as reserved so
        // the JSON keeps them; bytes 01 02 00 00 give 513. block[3] is widened first so the shift
        // by 24 is done in unsigned 32 bits.
        const std::uint32_t reserved = block[0] | (block[1] << 8) | (block[2] << 16) |
                                       (static_cast<std::uint32_t>(block[3]) << 24);
        std::cout << QJsonDocument(SceneToManifest(scene.Items(), reserved))
                         .toJson(QJsonDocument::Indented)
                         .toStdString();
        return 0;
    }
    for (const auto& item : scene.Items()) {
        // Labels are held as Windows-1252 and converted to Unicode before printing.
        std::cout << item->m_index << '\t' << item->m_kind << '\t'
                  << FromWindows1252(item->m_label.m_text).toStdString() << '\n';
    }
    return 0;
}

// Filled by main's loop from every word after the program name; positional keeps the command word
// as its element 0.
struct Options {
    std::vector<std::string> positional;
    std::string output;
    std::string player;
    std::string label;
    std::string prefix;
    bool raw = false;
    bool json = false;
    bool user = false;
    bool system = false;
    bool quiet = false;
    std::string uninstall; // the name to take away
};

// Leaves request.target at HackInstallRequest's own default when none of the three options is
// given. If several were given, user wins over system and system over prefix, but both callers
// reject that case first.
void ChooseTarget(const Options& options, HackInstallRequest& request) {
    if (options.user) {
        request.target = HackTarget::User;
    } else if (options.system) {
        request.target = HackTarget::System;
    } else if (!options.prefix.empty()) {
        request.target = HackTarget::Prefix;
        request.prefix = options.prefix;
    }
}

int Install(const Options& options) {
    // Exactly three words (install, SCENE and NAME) are expected, and -o, --raw and --json belong
    // to other commands. The bool sum counts how many of --user, --system and --prefix were given,
    // so any two together are a usage error.
    if (options.positional.size() != 3 || !options.output.empty() || options.raw || options.json ||
        (options.user + options.system + !options.prefix.empty()) > 1) {
        return Usage();
    }
    HackInstallRequest request;
    request.scene = options.positional[1];
    request.name = options.positional[2];
    request.label = options.label;
    request.player = options.player;
    request.quiet = options.quiet;
    ChooseTarget(options, request);
    return InstallHack(request);
}

int Uninstall(const Options& options) {
    // --uninstall carries the name as its own value, so any positional word is refused, as are -o,
    // --player, --label, --raw and --json; only a target option and --quiet may come with it.
    if (!options.positional.empty() || !options.output.empty() || !options.player.empty() ||
        !options.label.empty() || options.raw || options.json ||
        (options.user + options.system + !options.prefix.empty()) > 1) {
        return Usage();
    }
    HackInstallRequest request;
    request.name = options.uninstall;
    ChooseTarget(options, request);
    return UninstallHack(request);
}

} // namespace

// Options may stand before or after the files.
int main(int argc, char** argv) {
    // argv[0], the program name, is left out.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto answered = AnswerStandardOptions(args, "scenepack", kUsage)) {
        return *answered;
    }
    // Stopped by a signal, scenepack leaves no part of a saver behind, and
    // the file it was to replace stays as it was.
    RemoveFilesOnTerminationSignals();
    // photos has its own option parser, so it is dispatched before the general loop and only when
    // it is the very first word; anywhere else it ends up as a positional word and leads to Usage.
    if (!args.empty() && args[0] == "photos") {
        // A file that is no picture is named in one line of ours; the image
        // readers' own warnings about it would only repeat that.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
        CatchLibraryMessages();
        PhotoOptions photos;
        std::string error;
        if (!ParsePhotoOptions({args.begin() + 1, args.end()}, photos, error)) {
            std::cerr << "scenepack photos: " << error << "\n";
            return Usage();
        }
        return PackPhotos(photos);
    }
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // False for the last word, so an option that needs a value but ends the line falls through
        // to the needs-a-value branch instead of reading past the end.
        const bool valued = i + 1 < args.size();
        if (arg == "-o" && valued) {
            options.output = args[++i];
        } else if (arg == "--player" && valued) {
            options.player = args[++i];
        } else if (arg == "--label" && valued) {
            options.label = args[++i];
        } else if (arg == "--prefix" && valued) {
            options.prefix = args[++i];
        } else if (arg == "--uninstall" && valued) {
            options.uninstall = args[++i];
        } else if (arg == "--raw") {
            options.raw = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--user") {
            options.user = true;
        } else if (arg == "--system") {
            options.system = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "-o" || arg == "--player" || arg == "--label" || arg == "--prefix" ||
                   arg == "--uninstall") {
            std::cerr << "scenepack: option '" << arg << "' needs a value\n";
            return Usage();
        } else if (arg.starts_with("-") && arg != "-") {
            return RejectOption("scenepack", arg);
        } else {
            options.positional.push_back(arg);
        }
    }
    // --uninstall is handled before any command word is looked at; Uninstall then refuses the
    // positional words.
    if (!options.uninstall.empty()) {
        return Uninstall(options);
    }
    const std::string command = options.positional.empty() ? "" : options.positional[0];
    // These options only apply to install, so build or dump given any of them is a usage error.
    const bool installOnly =
        options.user || options.system || !options.prefix.empty() || !options.label.empty();
    if (command == "install") {
        return Install(options);
    }
    // Every command left here takes exactly one word after its name.
    if (options.positional.size() != 2 || installOnly) {
        return Usage();
    }
    // build needs -o and refuses --json, and dump refuses both -o and --player; any other
    // combination or unknown command prints the usage.
    if (command == "build" && !options.output.empty() && !options.json) {
        return Build(options.positional[1], options.output, options.player, options.raw);
    }
    if (command == "dump" && options.output.empty() && options.player.empty()) {
        return Dump(options.positional[1], options.raw, options.json);
    }
    return Usage();
}
