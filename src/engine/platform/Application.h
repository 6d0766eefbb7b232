// The application object the shell talks to: the game derives from it and is called when
// launching has finished, when the application goes to the background and when it comes
// back. Before the drawing surface is made the shell asks it for the surface's attributes.
// It also answers the device's language, in the numbering the game's tables use.
#pragma once

#include <string>

namespace ve {

// Language numbers of the device, as the game's tables number them.
enum class LanguageType {
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Korean = 8,
    Japanese = 9,
    Hungarian = 10,
    Portuguese = 11,
    Arabic = 12,
};

// Bits per channel of the drawing surface and of its depth and stencil buffers.
struct ContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

class Application {
public:
    // The newest application object becomes the instance until it is destroyed.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Asked before the view is made; the default asks for RGBA8 with depth 24 and stencil 8.
    virtual ContextAttributes requestContextAttributes() { return ContextAttributes(); }
    // Launching has finished (a view and the director exist): build the first scene.
    // False stops the shell.
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() = 0;
    virtual void willEnterForeground() = 0;

    // The device's language: the one set with setDeviceLanguage (the --language option),
    // else the desktop locale's. Works without an application object.
    static int getDeviceLanguage();
    // A number >= 0 fixes the language; -1 returns to the desktop locale.
    static void setDeviceLanguage(int language);

    // "fr_FR.UTF-8" -> French; unknown, empty, "C" and "POSIX" -> English.
    static int languageFromLocale(const std::string& locale);
    // The locale the desktop asks for messages in: the first entry of LANGUAGE, else
    // LC_ALL, else LC_MESSAGES, else LANG.
    static std::string desktopLocale();

private:
    static Application* s_instance;
};

} // namespace ve
