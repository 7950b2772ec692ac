#include "app/window_game.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <fmt/format.h>
#include <optional>
#include <thread>

#include "app/game_launch.h"
#include "app/level_focus.h"
#include "app/window_settings_link.h"
#include "app/session_log.h"
#include "app/session_recorder.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/packages/followed_target.h"
#include "platform/packages/virtual_input.h"
#include "platform/view/camera.h"
#include "platform/ui/ui_sprite_library.h"
#include "render/gl/frame_scene.h"
#include "render/input/keyboard_device.h"
#include "render/input/mouse_look_device.h"
#include "render/gl/gl_driver.h"
#include "render/gl/png_file.h"
#include "render/gl/render_target.h"
#include "render/gl/scaled_image.h"
#include "render/sound/score_book.h"
#include "render/sound/sdl_audio_device.h"
#include "render/gl/shape_renderer.h"
#include "render/ui/ad_overlay.h"
#include "render/ui/slider_drag.h"
#include "render/ui/debug_view.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_pointer.h"
#include "render/ui/ui_renderer.h"
#include "render/window.h"
#include "render/input/window_input.h"
#include "render/settings/focus_pause.h"
#include "render/settings/settings_file.h"

namespace hd {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kScreenshotFrameSeconds = 1.0 / 60;
// While the game stands still (focus lost), how often the window looks for the focus coming back.
constexpr auto kStandingStillPoll = std::chrono::milliseconds(50);

// "screenshot-20250314-093015-042.png": local time to the millisecond, so two in a second differ.
std::filesystem::path timestampedScreenshot(const std::filesystem::path& dataDir) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return dataDir / fmt::format("screenshot-{}-{:03}.png", stamp, millis);
}

// What a click on the ad overlay does, as a script says it: the shown ad's controls end it; a native
// banner's press has no command.
void recordAdOverlayClick(SessionRecorder& recorder, const AdOverlayFrame& ads, glm::vec2 at) {
  const AdOverlayTarget* target = adOverlayTargetAt(ads, at.x, at.y);
  if (!target) return;
  switch (target->action) {
    case AdOverlayAction::Close: recorder.adEnded(AdEnding::Closed); break;
    case AdOverlayAction::Skip: recorder.adEnded(AdEnding::Skipped); break;
    case AdOverlayAction::FinishWatched: recorder.adEnded(AdEnding::Completed); break;
    case AdOverlayAction::PressNativeBanner: recorder.unreplayable("a press on a native banner"); break;
    case AdOverlayAction::None: break;
  }
}

}  // namespace

int runWindowGame(const CommandOptions& options, std::ostream& err, const WindowFrameHook& hook) {
  const bool screenshot = !options.screenshotPath.empty();
  Engine engine;
  // A player's session keeps its debug log on disk (and a crash's backtrace); a screenshot is a tool's
  // run and leaves the player's logs alone.
  std::optional<SessionLog> sessionLog;
  if (!screenshot) sessionLog.emplace(engine.log(), err);
  std::filesystem::path dataDir;
  std::string error;
  // A session being recorded runs at the fixed frame time, paced in real time, so the replay is exact.
  std::unique_ptr<SessionRecorder> recorder;
  if (!options.recordPath.empty() && !(recorder = SessionRecorder::open(options.recordPath, error))) {
    err << "homeday: " << error << "\n";
    return 1;
  }
  // A screenshot run is a fixed-frame run like a headless one: stepped loads, links recorded.
  if (!startGame(engine, options, screenshot, dataDir, err,
                 [&] { if (recorder) recorder->begin(engine.prefs(), options.frameSeconds); }))
    return 1;

  // The player's desktop settings; a screenshot uses the defaults, so it looks the same everywhere.
  const std::filesystem::path settingsPath = screenshot ? std::filesystem::path() : defaultSettingsPath();
  DesktopSettings settings;
  if (!settingsPath.empty()) {
    removeStaleSettingsTemps(settingsPath);
    SettingsRead read = readSettingsFile(settingsPath);
    settings = read.settings;
    if (!read.message.empty()) engine.log().warning(read.message);
  }
  const DesktopSettings settingsRead = settings;

  // The window first: without a desktop the run ends here, before the sound library is started (and
  // prints lines of its own about missing sound cards).
  WindowOptions windowOptions{"Homeday", options.width, options.height, screenshot};
  WindowStart start;
  if (!screenshot) {
    if (!options.sizeGiven) {
      windowOptions.width = settings.windowWidth;
      windowOptions.height = settings.windowHeight;
      start.place = settings.windowPlace;
    }
    start.fullscreen = settings.fullscreen;
    start.vsync = settings.vsync;
  }
  std::unique_ptr<Window> window = Window::open(windowOptions, error, start);
  if (!window) {
    err << "homeday: " << error << " (run with --headless to play without one)\n";
    return 1;
  }
  // Written back at the end when anything changed: the window's last size, place and full screen.
  // What the window is now goes into the settings (shown on the settings screen, written at the end).
  auto followWindow = [&] {
    settings.fullscreen = window->fullscreen();
    settings.windowWidth = window->windowedWidth();
    settings.windowHeight = window->windowedHeight();
    settings.windowPlace = window->windowedPlace();
  };
  DesktopSettings lastSaved = settings;
  auto saveSettings = [&] {
    if (settingsPath.empty()) return;
    followWindow();
    DesktopSettings kept = settings;
    // A --size run remembers no size of its own, only one chosen on the settings screen.
    if (options.sizeGiven && kept.windowWidth == options.width && kept.windowHeight == options.height) {
      kept.windowWidth = settingsRead.windowWidth;
      kept.windowHeight = settingsRead.windowHeight;
      kept.windowPlace = settingsRead.windowPlace;
    }
    if (kept == lastSaved) return;
    if (writeSettingsFile(settingsPath, kept, error)) lastSaved = kept;
    else engine.log().warning("Settings not saved: " + error);
  };
  // Every way out of the session keeps the settings and writes the rest of the recording.
  auto ended = [&](int status) {
    saveSettings();
    if (recorder) recorder->finish(engine.prefs());
    return status;
  };
  // Sound through the sound card, the clips made from the content's scores; without one (no device,
  // no sound server) the silent device stays. Before the renderer, so the music is made on the clip
  // worker while the renderer starts.
  SdlAudioDevice* sound = nullptr;
  if (auto* audio = engine.findSystem<AudioSystem>(); audio && !screenshot) {
    ScoreBook scores;
    const std::string scoreFile = (options.contentDir / ScoreBook::kContentPath).string();
    for (const ScoreFileProblem& problem : scores.loadFile(scoreFile)) engine.log().error(problem.text(scoreFile));
    if (std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open(engine.log(), error, std::move(scores))) {
      device->prepare(audio->library());
      device->setVolumes({settings.masterVolume, settings.musicVolume, settings.effectsVolume});
      sound = device.get();
      audio->setDevice(std::move(device));
    } else {
      engine.log().warning("No sound: " + error);
    }
  }
  ShapeRenderer renderer;
  if (!renderer.ok()) {
    err << "homeday: the renderer could not start: " << renderer.error() << "\n";
    return 1;
  }
  SpriteLibrary sprites;
  const std::string spriteFile = (options.contentDir / SpriteLibrary::kContentPath).string();
  for (const SpriteFileProblem& problem : sprites.loadFile(spriteFile))
    engine.log().error(spriteProblemText(spriteFile, problem));
  UiRenderer ui(sprites, engine.log());
  if (!ui.ok()) {
    err << "homeday: the UI renderer could not start\n";
    return 1;
  }
  if (!ui.fontWarning().empty()) engine.log().warning(ui.fontWarning());
  RenderTarget target;
  ScaledImage scaledImage;
  const bool softwareDriver = softwareRenderer();
  // The render scale: --render-scale, else the settings' (the settings screen may change it at any
  // frame); a screenshot draws at full size unless asked otherwise, so it looks the same on every driver.
  auto renderScale = [&] {
    return renderScaleFor(options.renderScale >= 0 ? options.renderScale : screenshot ? 100 : settings.renderScale,
                          softwareDriver);
  };
  FrameLooks looks;  // figures' step phases and talk timing, from frame to frame
  UiFrame shownUi;  // the UI of the image on screen, which clicks are aimed at
  AdOverlayFrame shownAds;  // the stand-ins' banners and shown ad over it
  // The mouse for dragging sliders; a screenshot run reads none (and keeps no ImGui settings).
  std::unique_ptr<UiPointer> pointer;
  if (!screenshot) pointer = std::make_unique<UiPointer>(*window, dataDir / "imgui.ini");
  SliderDrag sliderDrag;

  // The keyboard and the gamepads; a screenshot reads neither.
  WindowInput devices;
  if (auto* input = engine.findSystem<VirtualInput>(); input && !screenshot)
    devices = installWindowInput(*input, engine.log());
  if (devices.keyboard) devices.keyboard->setBindings(settings.keys);
  FocusPause focus;
  // A desktop starts with the keyboard: the on-screen controls show once a finger touches the screen.
  InputKind lastInput = InputKind::Keyboard;
  // The settings screen's link; a screenshot run shows the screen as headless runs do.
  std::unique_ptr<WindowSettingsLink> settingsLink;
  if (!screenshot) {
    settingsLink = std::make_unique<WindowSettingsLink>(settings, *window, sound, devices.keyboard, saveSettings);
    window->setKeyCatcher([link = settingsLink.get()](SDL_Scancode key) {
      if (!link->waitingForKey()) return false;
      link->offerKey(key);
      return true;
    });
  }
  if (auto* input = engine.findSystem<VirtualInput>(); input && recorder)
    input->setSampleListener([&recorder](const InputSample& sample) { recorder->sample(sample); });

  auto frameStart = Clock::now();
  // A recorded or slowed session steps at the fixed frame time throughout, each step lasting
  // `slowMotion` times as long in real time; otherwise the first frame has nothing to measure.
  const bool fixedSteps = recorder || options.slowMotion > 1;
  double frameSeconds = fixedSteps ? options.frameSeconds : kScreenshotFrameSeconds;
  std::deque<glm::vec2> recordedClicks;  // a recorded frame takes one click, the next ones in the frames after
  bool debugView = false;  // F3
  for (int frame = 1;; ++frame) {
    if (hook && !hook(engine, shownUi, frame)) return ended(0);
    const WindowEvents events = window->pollEvents(devices.keyboard, devices.gamepads, devices.mouse);
    if (events.lastInput) lastInput = *events.lastInput;
    if (events.closeRequested) return ended(0);
    if (events.debugViewToggled) debugView = !debugView;
    if (!screenshot) followWindow();
    if (!screenshot && events.focusLost && !window->hasFocus()) {
      const FocusPause::Act act = loseFocus(focus, settings.pauseOnFocusLoss, engine);
      if (act == FocusPause::Act::StandStill && sound) sound->hold(true);
      if (act != FocusPause::Act::Nothing && recorder) recorder->focusChanged(true);
    }
    if (events.focusGained && window->hasFocus() && regainFocus(focus, engine) == FocusPause::Act::Resume) {
      if (sound) sound->hold(false);
      if (recorder) recorder->focusChanged(false);
      frameStart = Clock::now();  // the time away is not game time
    }
    if (focus.standingStill()) {
      // Time and sound stand still: the image on screen stays, no frame runs.
      std::this_thread::sleep_for(kStandingStillPoll);
      continue;
    }
    // A click goes to the stand-ins' overlay when it takes it (a shown ad takes them all, a banner
    // those in its rectangle), else to the button drawn under it; Button::click delivers it at step 4
    // of this frame.
    std::vector<glm::vec2> clicks = events.clicks;
    if (recorder) {
      // One click a frame, so the replay's `click` (a press and its frame) is the same frame.
      recordedClicks.insert(recordedClicks.end(), clicks.begin(), clicks.end());
      clicks.clear();
      if (!recordedClicks.empty()) {
        clicks.push_back(recordedClicks.front());
        recordedClicks.pop_front();
      }
    }
    for (const glm::vec2& at : clicks) {
      if (recorder) recordAdOverlayClick(*recorder, shownAds, at);
      if (clickAdOverlay(engine, shownAds, at.x, at.y)) continue;
      if (Ref<Button> button = clickedButton(engine, shownUi, at.x, at.y)) {
        if (recorder) recorder->click(button->object(), engine);
        button->click();
      }
    }
    if (pointer) {
      pointer->newFrame();
      if (!shownAds.covering) sliderDrag.update(shownUi, pointer->position(), pointer->down());
    }

    const int64_t switches = engine.scenes().switchCount();
    engine.runFrame(frameSeconds);
    if (recorder) recorder->endFrame();
    if (!screenshot) {
      // The pointer is captured to turn the camera while the player plays (a follow camera is seen and
      // no panel covers the controls), and let go over the UI.
      bool capture = false;
      if (auto* input = engine.findSystem<VirtualInput>(); input && !shownAds.covering && !engine.suspended()) {
        const std::vector<Ref<Camera>> cameras = camerasInDrawOrder(engine);
        capture = !cameras.empty() && followedTarget(cameras.back()->object()) && input->lookReachable();
      }
      window->setPointerCaptured(capture);
      if (!capture && devices.mouse) devices.mouse->clear();
    }

    // Step 10. A frame that switched scenes shows the previous image again.
    int width = options.width, height = options.height;
    if (!screenshot) window->drawableSize(width, height);
    const bool showPrevious = engine.scenes().switchCount() != switches && target.width() == width &&
                              target.height() == height;
    if (!showPrevious) {
      target.resize(width, height);
      target.bindForDrawing();
      const FrameScene scene = collectFrameScene(engine, static_cast<float>(width) / static_cast<float>(height), looks);
      // The 3D image at the render scale, the UI over it at full size.
      int drawWidth = width, drawHeight = height;
      scaledImage.begin(width, height, renderScale(), drawWidth, drawHeight);
      renderer.draw(scene, drawWidth, drawHeight);
      if (scene.hasCamera) ui.drawWorld(engine, scene.view, scene.projection, width, height, drawWidth, drawHeight);
      target.bindForOverlay();  // the stretched image and the UI test no depth
      scaledImage.finish();
      shownUi = layOutUi(engine, static_cast<float>(width), static_cast<float>(height),
                         controlKeysFor(lastInput, devices.keyboard ? devices.keyboard->bindings() : settings.keys));
      if (debugView && scene.hasCamera)
        shownUi.debugLines = projectDebugLines(collectDebugLines(engine), scene.projection * scene.view,
                                               static_cast<float>(width), static_cast<float>(height));
      shownAds = layOutAdOverlay(engine, shownUi.screen);
      UiFrame drawn = shownUi;
      drawn.draws.insert(drawn.draws.end(), shownAds.draws.begin(), shownAds.draws.end());
      ui.draw(drawn, width, height,
              pointer && !shownAds.covering ? PointerState{pointer->known(), pointer->position(), pointer->down()}
                                            : PointerState{});
      target.resolve();
    }

    if (screenshot && frame >= options.screenshotFrames) {
      if (!writePng(options.screenshotPath, target.width(), target.height(), target.readPixels(), error)) {
        err << "homeday: " << error << "\n";
        return 1;
      }
      return 0;
    }
    if (events.screenshotRequested) {
      const std::filesystem::path path = timestampedScreenshot(dataDir);
      if (writePng(path, target.width(), target.height(), target.readPixels(), error))
        engine.log().info("Screenshot written to " + path.string());
      else
        engine.log().warning(error);
    }
    if (!screenshot) {
      window->drawableSize(width, height);
      target.present(width, height);
      window->swap();
    } else {
      target.flush();
    }
    if (engine.app().quitRequested()) return ended(0);

    if (screenshot) continue;
    if (fixedSteps) {
      // Fixed steps paced in (slowed) real time; a session that falls behind goes on from now, never rushing.
      frameStart += std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(frameSeconds * options.slowMotion));
      std::this_thread::sleep_until(frameStart);
      if (Clock::now() - frameStart > std::chrono::milliseconds(250)) frameStart = Clock::now();
      continue;
    }
    // The player's cap, else the game's own wish.
    const int fps = settings.frameCap > 0 ? settings.frameCap : engine.app().targetFrameRate();
    if (fps > 0) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
    const auto now = Clock::now();
    frameSeconds = std::min(std::chrono::duration<double>(now - frameStart).count(), kMaxFrameSeconds);
    frameStart = now;
  }
}

}  // namespace hd
