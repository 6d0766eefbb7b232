// WJUtils: the framework's class of static functions. It gathers the small utilities every
// other part uses (strings, numbered file names, paths and folders, clock and randomness,
// click throttling, delayed execution, node geometry, particles, Bézier path files, device
// facts) and, in sections of their own, the bridge to the device host, the audio primitives
// and screen capture.
//
// The class is declared in sections, one per concern, each implemented in its own file:
// WJUtilsString.cpp, WJUtilsFile.cpp, WJUtilsTime.cpp, WJUtilsTimer.cpp, WJUtilsNode.cpp,
// WJUtilsGeometry.cpp, WJUtilsBezier.cpp, WJUtilsDevice.cpp. The bridge, audio and capture
// sections go after the device facts, each with its own file in the same way.
// Everything runs on the engine's main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
// For the bridge section.
#include "engine/base/Size.h"
#include "wj/utils/WJAlignment.h"
#include "wj/utils/WJChartboostLocation.h"

class WJUtilsTimer;
#include "engine/actions/IntervalActions.h"

namespace ve {
class FadeTransition;
class FiniteTimeAction;
class Image;
class Node;
class ParticleSystem;
class RenderTexture;
class Scene;
class Texture;
} // namespace ve

class WJUtils {
public:
    // ---------------------------------------------------------------------------------------
    // Strings (WJUtilsString.cpp)
    // ---------------------------------------------------------------------------------------

    // `text` followed by `value` printed with the format built by printing `width` into
    // "%%%02dd": 1..9 pads with zeros to that many digits, 0 pads nothing, 10 and more pad
    // with spaces to that many characters (a negative width left-justifies).
    static std::string stringAddInt(const std::string& text, int value, int width);
    // The first occurrence of `from` replaced by `to`; unchanged when absent.
    static std::string replace(const std::string& text, const std::string& from, const std::string& to);
    // Replaces until no occurrence is left, searching again from the start each time. When
    // `to` itself contains `from` that would never end, so then one left-to-right pass
    // replaces every occurrence of the original text instead. An empty `from` changes nothing.
    static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
    // Appends the tokens of `text` to `out` (not cleared). Every character of `separators`
    // separates; a run of separators counts as one, a separator at the start gives an empty
    // first token, none at the end gives no empty last token, an empty text one empty token.
    static void split(const std::string& text, const std::string& separators, std::vector<std::string>& out);
    static bool startWith(const std::string& text, const std::string& prefix);
    static bool endWith(const std::string& text, const std::string& suffix);
    static bool equals(const std::string& a, const std::string& b);
    // Appends the comma-separated integers of `text` (split as above, each read like atoi).
    static void parseIntString(const std::string& text, std::vector<int>& out);
    // A point written "{x,y}": the first and last characters are skipped and the numbers
    // around the first comma read like strtod. Without a comma x and y are left as they are.
    static void parsePositionCString(const char* text, float& x, float& y);
    static void parsePositionString(const std::string& text, float& x, float& y);
    // "r|g|b" in decimal (low 8 bits of each used); black without two "|".
    static ve::Color3B parseColorString(const std::string& text);

    // ---------------------------------------------------------------------------------------
    // Numbered file names (WJUtilsString.cpp); counters use stringAddInt's format.
    // ---------------------------------------------------------------------------------------

    // prefix + number padded to `width` + extension (".png" when null); the part after the
    // prefix is cut to 29 characters.
    static std::string createFileName(const std::string& prefix, int number, int width,
                                      const char* extension = nullptr);
    // prefix + first + "-" + second, both padded to `width`, + ".png".
    static std::string createFileNameSuffix(const std::string& prefix, int first, int second, int width);
    // `count` new zero-terminated strings of 100 bytes, prefix + (start + i) padded + ".png"
    // (cut to fit); null for a count below 1. Free with deleteFileList(list, count).
    static char** createFileList(const std::string& prefix, int count, int start, int width);
    static void deleteFileList(char** list, int count);

    // ---------------------------------------------------------------------------------------
    // Paths and files (WJUtilsFile.cpp)
    // ---------------------------------------------------------------------------------------

    // Up to and including the last "/"; "" without one.
    static std::string getFilePath(const std::string& path);
    // After the last "/"; the whole path without one.
    static std::string getFileName(const std::string& path);
    // The number (atoi) of the name between the last "/" and the last "."; -1 when there is
    // no "/", no ".", or the last "." is not in the file name.
    static int getFileNameNo(const std::string& path);
    // "a/img_big.png" with "_big" gives "a/img.png": when `suffix` occurs after the last "/"
    // and before the last ".", the text from its last occurrence up to that "." goes.
    static std::string removeFileSuffix(const std::string& path, const std::string& suffix);
    // removeFileSuffix, then suffix + extra inserted before the file name's last "."
    // (nothing inserted when the file name has no ".").
    static std::string addFileSuffix(const std::string& path, const std::string& suffix,
                                     const std::string& extra = "");
    static std::string addFileSuffix(const std::string& path, const std::string& suffix, int number);
    // Through the engine's search paths.
    static bool fileExists(const std::string& path);
    // The engine's writable folder, with `subfolder` appended and created level by level
    // (mode 0755) when given; always ends with "/". A subfolder that is absolute or climbs
    // with ".." is refused (logged) and the writable folder itself returned.
    static std::string getWritableFolderPath(const std::string& subfolder = "");
    static std::string getCachesFolderPath(const std::string& subfolder = "");
    // The host's temporary folder.
    static std::string getTemporaryFolderPath();
    // The result of the system call: 0 when the file was removed.
    static int deleteFile(const std::string& path);
    // Copies the bytes (destination created or truncated); false when either side fails.
    static bool copyFile(const std::string& source, const std::string& destination);
    // Appends folder + "/" + name for every file of `folder` whose name ends with `suffix`.
    // Folders outside the app's private storage ("/data/data/..." on the device, the writable
    // folder on the desktop) are listed by the host. order 1 sorts the
    // whole of `out`, 2 reverses it, anything else keeps the order found.
    static void getFolderFiles(const std::string& folder, std::vector<std::string>& out,
                               const std::string& suffix, int order = 0);

    // ---------------------------------------------------------------------------------------
    // Clock, calendar and randomness (WJUtilsTime.cpp); all on the engine clock.
    // ---------------------------------------------------------------------------------------

    // Milliseconds since 1970.
    static int64_t millisecond();
    // Local time "YYYYMMDDhhmmss" and local date "YYYYMMDD".
    static std::string getSystemYMDHMS();
    static std::string getSystemYMD();
    // The host's uptime answer; 0 when it gives none.
    static long long getSystemUptime();
    // Seeds the 48-bit generator with the current time in seconds.
    static void randomize();
    // 0 .. n-1 from the 48-bit generator; 0 when n is 0.
    static int randomInt(int n);
    // True (and now recorded) when `key` has no record or more than `intervalMs` passed since
    // its record; otherwise false and the record is kept.
    static bool canClick(const std::string& key, int64_t intervalMs);

    // ---------------------------------------------------------------------------------------
    // Delayed execution (WJUtilsTimer.cpp)
    // ---------------------------------------------------------------------------------------

    // Calls `function(elapsed)` once, `seconds` from now, on the engine's thread.
    static void delayExecute(float seconds, std::function<void(float)> function);
    // The one timer object: scheduler target of delayed calls, host-answer delivery and
    // effect fades. Created on first need.
    static WJUtilsTimer* getTimer();
    static WJUtilsTimer* s_timer;

    // ---------------------------------------------------------------------------------------
    // Scenes and nodes (WJUtilsNode.cpp)
    // ---------------------------------------------------------------------------------------

    // Replaces the running scene (runs it when there is none), through a fade of that many
    // seconds when fadeSeconds is above 0.
    static void showScene(ve::Scene* scene, float fadeSeconds);
    static void showScene(ve::FadeTransition* transition);

    // The node and every ancestor are visible.
    static bool isVisibleInParent(ve::Node* node);
    // A direct child with the tag, else the first match of a depth-first search in child order.
    static ve::Node* findChildByTag(ve::Node* node, int tag);
    // The first direct child whose name starts with `prefix`, else the first match found
    // searching each child in order, recursively.
    static ve::Node* findChildByNameStartWith(ve::Node* node, const std::string& prefix);
    // The products of the x and y scales of the node and its ancestors.
    static ve::Vec2 getNodeToWorldScale(ve::Node* node);
    // The sum of the skew-x rotations of the node and its ancestors, in degrees.
    static float getNodeToWorldRotation(ve::Node* node);
    // The sums of the skew-x and the skew-y rotations.
    static ve::Vec2 getNodeToWorldRotationXY(ve::Node* node);
    // Changes the anchor and moves the node by (new - old anchor) x content size x scale, so
    // an unrotated node stays where it is drawn.
    static void setNodeAnchorPoint(ve::Node* node, const ve::Vec2& anchor);
    // Changes the anchor and moves the node so it stays in place whatever its rotation, scale
    // and skew (a node that ignores its anchor for positioning does not move).
    static void setNodeAnchorPoint2(ve::Node* node, const ve::Vec2& anchor);
    // The node's bounding box in world coordinates.
    static ve::Rect calculateAABBInWorld(ve::Node* node);
    // `rect` united with the node's world box.
    static ve::Rect combineAABBInWorld(const ve::Rect& rect, ve::Node* node);
    // The union of the world boxes of the nodes given, ended by a null pointer.
    static ve::Rect combineAABBInWorld(ve::Node* first, ...);

    // A particle system from `file`, added to `parent` at `z` under the name `file`: removed
    // when finished if `autoRemove`; at the centre of the parent's content when `centered`,
    // else at `position`; scaled and rotated (degrees). Null (logged) when the file is not an
    // effect or there is no parent.
    static ve::ParticleSystem* playParticle(const std::string& file, ve::Node* parent, int z, bool autoRemove,
                                            bool centered, const ve::Vec2& position = ve::Vec2::ZERO,
                                            float scale = 1.0f, float rotation = 0.0f);

    // ---------------------------------------------------------------------------------------
    // Geometry without nodes (WJUtilsGeometry.cpp)
    // ---------------------------------------------------------------------------------------

    // The rectangle scaled by `factor` about its centre.
    static ve::Rect zoomRect(const ve::Rect& rect, float factor);
    static float radianToDegree(float radians) { return radians * 57.29578f; }
    static float degreeToRadian(float degrees) { return degrees * 0.017453292f; }
    // atan((a.y - b.y) / (a.x - b.x)); pi/2 for a vertical pair, 0 for the same point.
    static float twoPointRadian(const ve::Vec2& a, const ve::Vec2& b);
    // The direction from b to a within one turn, 0 <= angle < 2 pi (0 for the same point).
    static float twoPointRadianNormal(const ve::Vec2& a, const ve::Vec2& b);
    static float twoPointDegreeNormal(const ve::Vec2& a, const ve::Vec2& b);
    // a - b folded into 0..180 degrees: the smaller angle between the two directions.
    static float subDegree(float a, float b);

    // Lists of separately allocated points.
    // A new list holding new copies of the points.
    static std::vector<ve::Vec2*>* cloneCcpArray(const std::vector<ve::Vec2*>* points);
    // Frees the points and empties the list.
    static void clearCcpArray(std::vector<ve::Vec2*>* points);
    // Frees the points and the list.
    static void releaseCcpArray(std::vector<ve::Vec2*>* points);

    // ---------------------------------------------------------------------------------------
    // Bézier path files (WJUtilsBezier.cpp)
    //
    // A property list with "points", strings of three points "{x,y}|{x,y}|{x,y}" (the point,
    // its incoming control point, its outgoing control point), and "curves", strings of
    // comma-separated point indexes, one per curve. Indexes outside "points" are skipped.
    // ---------------------------------------------------------------------------------------

    // For each curve, its points as Bézier configurations: end point = the point, first
    // control = its incoming control point, second control = its outgoing one.
    static std::vector<std::vector<ve::BezierConfig>> preReadBezierPlist(const std::string& file);
    // For each curve, auto-released actions: a Place at its first point, then for each further
    // point a BezierTo of `segmentSeconds` to it with the previous point's outgoing and this
    // point's incoming control points. With `closed`, each curve's last segment goes to the
    // file's first point instead, controlled by the file's last point's outgoing and the
    // first point's incoming control points.
    static std::vector<std::vector<ve::FiniteTimeAction*>>
    readBezierActionPlist(const std::string& file, float segmentSeconds, bool closed);
    // For each curve, points sampled along its segments with getPointVector.
    static std::vector<std::vector<ve::Vec2>> readBezierPonitsFromPlist(const std::string& file,
                                                                        float spacing, int samples);
    // Estimates the length of the cubic curve p0..p3 with `samples` steps (at least 2) and
    // appends length / spacing points (spacing at least 1) at evenly spaced curve parameters,
    // starting at p0 and stopping short of p3.
    static void getPointVector(std::vector<ve::Vec2>& out, const ve::Vec2& p0, const ve::Vec2& p1,
                               const ve::Vec2& p2, const ve::Vec2& p3, float spacing, int samples);

    // ---------------------------------------------------------------------------------------
    // Device facts (WJUtilsDevice.cpp), answered by the host.
    // ---------------------------------------------------------------------------------------

    // The device model name; cached after the first non-empty answer.
    static std::string getDeviceType();
    static bool isSmallScreen();
    static bool isIPhone5();
    static bool isLowPerformanceDevice();
    static bool isIosLowPerformanceDevice();
    static bool isIosLowPerformanceDeviceIPad2();
    static bool isIosLowPerformanceDeviceIPad2Mini1();
    static int getDeviceOSVersion() { return 0; }
    static std::string getDeviceOrientation() { return "0"; }
    static std::string getStatusBarOrientation() { return "0"; }
    static bool isIosRetina() { return true; }

    static std::string s_deviceType;
    // -2 until computed.
    static int s_isIPhone5;
    static int s_isLowPerformanceDevice;

    // ---------------------------------------------------------------------------------------
    // The bridge to the device host (WJUtilsBridge.cpp)
    //
    // Every host service sends one numbered action with an argument string through the
    // current host channel. Text arguments that may be missing are `const char*`: null gives
    // an empty field. The host's answers come back through onHostAnswer, which the first
    // bridge call installs as the channel's answer handler. Answers the bridge does not
    // handle itself reach the one callback slot one scheduler tick after they arrive.
    // ---------------------------------------------------------------------------------------

    using ActionCallback = std::function<void(int result, const char* data)>;

    // The three requests. A transport without the entry does nothing (or answers "").
    static void callaction_void(int action, const char* argument);
    static void callaction_void(int action, const std::string& argument);
    // Remembers `action` and puts `callback` in the slot (an empty one empties it), then sends.
    static void callaction_void_callback(int action, int value, const char* argument,
                                         ActionCallback callback);
    static void callaction_void_callback(int action, int value, const std::string& argument,
                                         ActionCallback callback);
    static std::string callaction_retstr(int action, const char* argument);
    static std::string callaction_retstr(int action, const std::string& argument);
    static void clearActionCallback();
    // The action of the last request that registered a callback.
    static int getLastActionCallbackType();

    // Once per process: marks the bridge started, creates the timer and keeps the first-run
    // records ("isFirstRunAfterInstall2", then "isFirstRunAfterInstall" from the second start).
    static void start(const std::string& packageName);
    static bool isStarted();
    // True for the whole first run after installation.
    static bool isFirstRunAfterInstall();
    static void onAppResume(bool longAbsence);

    // The host's answer or event. Memory pressure (result 15) drops unused textures; action 56
    // carries "event,value" for a custom event; the rest is kept as the last answer and handled
    // by handleActionCallback or, when it is not, delivered to the slot at the next tick.
    static void onHostAnswer(int result, const char* data, int action);
    // The host's question: there is nothing it needs to ask, so the answer is "".
    static std::string onHostQuestion(int action);
    // The built-in handling of the last answer (16 ends the app; 68-70 more-games events;
    // 91 offer wall; 94, 76, 95 host views over the sound); true when it was consumed.
    static bool handleActionCallback();
    // Installs the answer and question handlers now (every bridge call does it too).
    static void listenToHost();

    // While disabled the advertising calls send nothing.
    static void setAdsDisabled(bool on);
    static bool isAdsDisabled();
    // The design y last passed to showAds.
    static int getAdsLastPosY();

    // Design units to device pixels with the edge of WJAlignment, and sizes both ways; the
    // results are truncated.
    static int design2RuntimeX(float x, int alignment);
    static int design2RuntimeY(float y, int alignment);
    static int design2RuntimeW(float width);
    static int design2RuntimeH(float height);
    static int runtime2DesignW(float width);
    static int runtime2DesignH(float height);

    // Dialogs (3, 7, 27), links (1), e-mail (2), sharing (8), panels (29, 63). A missing title
    // is left out with its "|".
    static void openURL(const char* url);
    static void sendEMail(const char* first, const char* second, const char* third, const char* fourth);
    static void showMessageYesNo(const char* title, const char* text, int tag, ActionCallback callback);
    static void showMessageYesNo(const char* text, int tag, ActionCallback callback);
    // Empties the callback slot.
    static void showMessage(const char* text);
    static void showMessage(const char* title, const char* text);
    // The title part is empty (not left out) when null; second and third only when given.
    static void showMessage3Button(const char* title, const char* text, const char* first, const char* second,
                                   const char* third, int tag, ActionCallback callback);
    static void showMessage3Button(const char* text, int tag, ActionCallback callback);
    // Sends "targetId|photoPath|text".
    static void facebookUploadPhoto(const char* photoPath, const char* text, const char* targetId);
    static void sharePhoto(const char* photoPath, const char* text, const char* targetId);
    static void showAwardDialog(const char* first, const char* second);
    static void showForParentDialog(const char* first, const char* second);

    // Camera and album (30), voice (45 to 48), notifications (49, 50), video (90).
    static void showARCamera(int tag, const char* text, bool flag1, bool flag2, bool flag3, bool flag4,
                             ActionCallback callback, bool flag5, const char* extra);
    static void selectPhotoFromDeviceAlbum(int tag, ActionCallback callback, bool flag);
    static void selectPhotoFromDeviceCamera(int tag, ActionCallback callback, bool flag);
    static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag,
                                   ActionCallback callback);
    static void talkingStopRecord();
    static void talkingStartPlayLast(float speed, int tag, ActionCallback callback);
    static void talkingStopPlaying(bool flag);
    static void clearAllLocalNotifications();
    static void addLocalNotification(const char* text, float delay, bool repeat, const char* extra);
    // Rectangles in design units, positions measured from the left and bottom edges.
    static void playVideo(const char* path, ActionCallback callback, const char* text, const ve::Rect& rect1,
                          const ve::Rect& rect2);

    // Advertising: banner (12, 13, 36, 57, 102), full screen (41, 42), offer wall (92, 93, 96),
    // parental control (97). showAds needs start(); kind is sent as one character ('5' for
    // 53); positions below 0 pass unconverted, sizes only when above 0.
    static void showAds(const char* adUnit, int kind, float x, float y, float width, float height,
                        int alignment, const ve::Vec2& offset);
    static void hideAds();
    static bool isAdsVisible();
    static bool isAdsReallyVisible();
    // The banner size in design units.
    static ve::Size getAdsSize(int kind);
    static void prepareAdsFullScreen(const char* adUnit);
    static void showAdsFullScreen();
    static void showOfferwall();
    static bool isOfferwallReady();
    static void checkOfferwallRewardOnStartup();
    static void setChartboostParentControlEnabled();

    // Interstitials (31), paced by a process-wide counter: shown when forced, always, or on
    // every `every`-th call.
    static void showChartboost(int location);
    static void showChartboost(int every, bool force, bool always, int location);
    // Nothing on the first run after installation or when skipped.
    static void showChartboostOnAppStartup(bool skip, bool force, bool always, int every);
    static void showChartboostOnAppResume(bool force, bool always, int every);
    // At most once per 3 s; never on the first play press after installation, and only on the
    // first press of a run.
    static void showChartboostOnPlayButton(bool ignored, bool force, bool always, int every);

    // More games (19 to 21, 24, 25, 79, 83, 89), rating (22, 23, 86), analytics (43).
    // updateMoreGameData needs start().
    static void showMoreGameButton(float x, float y, float width, float height, const char* first,
                                   const char* second, int alignment, int kind);
    static void hideMoreGameButton();
    static void updateMoreGameData(const char* folder, bool flag, const char* appId);
    static void setMoreGameFolder(const char* folder);
    static void showMoreGameDialog(const char* first, const char* second);
    static bool isMoreGameEnabled();
    static void setMoreGameDialogClickCallbackEnabled(bool on);
    static void setMoreGameEventCallbackEnabled();
    static void checkRatingOnStartup(const char* first, const char* second, const char* storeUrl, bool flag);
    static void promptForRating(const char* first, const char* second, const char* storeUrl, bool flag);
    static void setRateClickCallbackEnabled(bool on);
    // The name and every value joined with ",".
    static void umengEvent(const std::string& name, const std::vector<std::string>& values = {});

    // Device questions: back key (32), network (64, 104), store name (78).
    // True when the host handled the back key itself.
    static bool backPressed();
    static bool isNetworkAvailable();
    static bool isWifiNetworkAvailable();
    // Cached after the first non-empty answer.
    static std::string getPlatformStoreName();

    static bool s_started;
    static ActionCallback s_actionCallback;
    static int s_lastActionCallbackType;
    // The last answer: its result and a zero-filled copy of its data (null once delivered).
    static int s_callbackResult;
    static char* s_callbackData;
    static bool s_adsDisabled;
    static int s_adsLastPosY;

    // ---------------------------------------------------------------------------------------
    // Audio primitives (sound/WJUtilsAudio.cpp, fades in sound/WJUtilsAudioFade.cpp)
    //
    // One music track with its own volume and mute switch, played and changed ignoring the
    // audio engine's master factor; a registry of effects addressed by short keys; the
    // effects mute switch, which works through the master factor. Both switches are stored
    // as "isBGMusicMute" and "isEffectMute" (1 muted), read once on first use.
    // ---------------------------------------------------------------------------------------

    // Returns the track's id; the same file already playing or paused is kept as it is.
    static int playBackgroundMusic(const std::string& file, float volume);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // Kept as the music volume; heard at once unless music is muted.
    static void setBackgroundMusicVolume(float volume);
    static float getBackgroundMusicVolume();
    static int getBackgroundMusicId();
    static bool getIsBGMusicMute();
    static void setIsBGMusicMute(bool mute);

    // Registers and preloads a file found through the search paths; a missing one is logged.
    static void addEffect(const std::string& key, const std::string& file);
    static void addEffect(const std::string& file);
    // Only when the file's key is not registered yet.
    static void addEffectOnce(const std::string& file);
    // The name between the last "/" and the last "." of the file name.
    static std::string getEffectKeyByFileName(const std::string& file);
    // The first registration of the key: its index (-1) or file ("").
    static int getEffectIndexByKey(const std::string& key);
    static std::string getEffectFileNameByKey(const std::string& key);
    // -1 for an unknown key or index. A muted effect starts silent.
    static int playEffect(const std::string& key, bool loop = false, float volume = 1.0f);
    static int playEffectByIndex(int index, bool loop = false, float volume = 1.0f);
    // Without looking at the mute switch.
    static int playEffectForce(const std::string& key, bool loop = false, float volume = 1.0f);
    static int playEffectForceByIndex(int index, bool loop = false, float volume = 1.0f);
    static void stopEffect(int id);
    static void pauseEffect(int id);
    static void resumeEffect(int id);
    // Every sound but the music.
    static void stopAllEffect();
    static void pauseAllEffect();
    static void resumeAllEffect();
    // Every sound but the given ids and the music. The list replaces an argument list ended
    // by 0: what was (5, 7, 0) is {5, 7}; what was (0) is {0}.
    static void stopAllEffectExcept(const std::vector<int>& ids);
    static bool isEffectPlaying(int id);
    static bool isEffectPaused(int id);
    static bool isEffectPlayingOrPaused(int id);
    static bool getIsEffectMute();
    // Heard at once: every playing sound but the music goes silent or back.
    static void setIsEffectMute(bool mute);
    static void releaseEffect(const std::string& file);
    static void releaseEffectByKey(const std::string& key);
    // Unloads and unregisters every effect whose file is not listed. The list replaces an
    // argument list ended by null: what was (null) is {}.
    static void clearAllEffectExcept(const std::vector<std::string>& files);
    static void clearEffect();
    static void clearAllEffect();

    // Fades run on s_timer every frame under the key "_effectTimer<n>" (n counts the fades of
    // the process). The volume moves linearly from where it is when the fade begins.
    using FadeCallback = std::function<void()>;
    static std::string setEffectVolumeFadeTo(int id, float duration, float target, float delay = 0.0f,
                                             bool stopAtEnd = false, FadeCallback callback = nullptr);
    static std::string stopEffectFadeOut(int id, float duration, float delay = 0.0f,
                                         FadeCallback callback = nullptr);
    // The volume stays where it is and the callback is not called.
    static void breakEffectVolumeFade(const std::string& key);

    // The app going to the background and coming back.
    static void pauseSound3x();
    static void resumeSound();

    // -1 not read yet, 0 off, 1 muted.
    static int s_bgMusicMute;
    static int s_effectMute;
    static bool s_bgMusicIsPlaying;
    static int s_bgMusicEffectId;
    static float s_bgMusicVolume;
    static std::string s_currentBGMusic;
    static std::vector<std::string> s_effectVector;
    static std::vector<std::string> s_effectKeyVector;
    static int s_effectFadeCount;

    // ---------------------------------------------------------------------------------------
    // Screen capture and photo saving (WJUtilsCapture.cpp)
    //
    // One last screenshot for the whole process: a picture taken from a node or a render
    // texture (kept as an image, shown through the texture cache under kScreenShotKey), or a
    // picture file (kept as its path). Every new one replaces the previous one; a capture
    // that fails keeps it. Every save reports whether the file was really written.
    // ---------------------------------------------------------------------------------------

    static constexpr const char* kScreenShotKey = "_K_WJ_SC";

    // Draws `node` and its children into a picture of `rect` (design units; width 0: the
    // visible area), at device resolution with `frameSize`. The node is moved for the
    // drawing and put back. Null (logged, the previous screenshot kept) without a GL
    // context, for a null node, a node of zero size without children, or a rectangle that
    // truncates to no pixels.
    static ve::Texture* captureScreen(ve::Node* node, const ve::Rect& rect, bool frameSize);
    static ve::Texture* captureScreen(ve::Node* node, bool frameSize);
    static ve::Texture* captureScreenFromRender(ve::RenderTexture* renderTexture);
    // The file becomes the last screenshot (loaded into the texture cache under its path);
    // null when it cannot be loaded, and then there is no last screenshot.
    static ve::Texture* captureScreenFromFile(const std::string& path);
    static ve::Texture* getLastScreenShotTexture();
    static ve::Image* getLastScreenShotImage();
    static const std::string& getLastScreenShotFile();
    static void releaseLastScreenShot();
    // The file type follows the extension of `path`; `jpg` drops alpha. `unpremultiply`
    // saves straight colours (the screenshot itself is left as it is).
    static bool saveLastScreenShot(const std::string& path, bool jpg, bool unpremultiply);
    // Into the host's temporary folder as "screenshot.jpg" or "screenshot.png": the path,
    // or "" when nothing was saved.
    static std::string saveLastScreenShot(bool jpg, bool unpremultiply);
    // Into the host's album folder for `albumName`, as the name (without separators or
    // control characters) and the local time "%Y%m%d%H%M%S"; the host is told to add the
    // file to the album only when it was saved, and that saving has finished in any case.
    // The path, or "" when nothing was saved.
    static std::string saveLastScreenShotToSystemAlbum(const std::string& albumName, bool jpg,
                                                       bool unpremultiply);
    // The part of an album name that may go into a file name.
    static std::string albumFileStem(const std::string& albumName);

    // Read by clipping layers while a capture draws: true only during captureScreen;
    // whether that capture is at device resolution; where the captured node was moved.
    static bool s_isCaptureScreen;
    static bool s_isCaptureScreenFrameSize;
    static ve::Vec2 s_isCaptureScreenOffset;

private:
    static std::map<std::string, int64_t> s_canClickLastTimeMap;
};
