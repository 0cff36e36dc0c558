// The game-wide values that carry state from one scene to the next (the only state that outlives a
// scene), defined once in GameGlobals.cpp. Game thread only, except ScalePixels and
// IsScaleWithAnimation, which the host's squeeze callback writes from its own thread.
#pragma once
#include <atomic>

#include "engine/core/Types.h"

class LanguageSelection;
class ParticleSetup;
class SettingPanel;
class HintAnimation;

/// The current activity: 1 bath, 2 beach spa, 3 pool, 4 makeover, 5 dress-up.
extern int whichLevel;
/// Background music wanted (0 or 1); not stored across runs.
extern int musicBG;
/// Sound effects and voice lines wanted (0 or 1); not stored across runs.
extern int musicVocal;
/// Current language, 0 to 11 (see LanguageSelection.h for the numbering; 11 reads as English).
extern int LanguageID;

/// Vertical scale of the running scene in percent; a negative value anchors the bottom edge.
/// Written by the host's squeeze callback (any thread), read by the scenes every frame.
extern std::atomic<float> ScalePixels;
/// True while a new ScalePixels waits to be applied with an animation.
extern std::atomic<bool> IsScaleWithAnimation;

/// The design size, (1024, 768) from launch on.
extern engine::Size My_ScreenSize;

/// The main screen is the running scene.
extern bool isMainScreen;
/// The language pop-up is open (on the main or the level screen).
extern bool isMultiLanguagePopupOpen;
/// The open language pop-up of the main screen and of the level screen.
extern LanguageSelection* language;
extern LanguageSelection* language2;

/// The menu screens' particle-burst layers.
extern ParticleSetup* mainParticle;
extern ParticleSetup* levelParticle;

/// Each activity's settings panel.
extern SettingPanel* BathSetting;
extern SettingPanel* BeachSetting;
extern SettingPanel* DanceSetting;
extern SettingPanel* PoolSetting;
extern SettingPanel* MakeupSetting;
extern SettingPanel* DressupSetting;

/// Each activity's particle-burst layer (Particle is the dance party's).
extern ParticleSetup* BathPart;
extern ParticleSetup* BeachPart;
extern ParticleSetup* Particle;
extern ParticleSetup* PoolPart;
extern ParticleSetup* MakeupPart;
extern ParticleSetup* DressupPart;

/// The beach spa's round hint.
extern HintAnimation* HintPhase3;

/// Make-up chosen in the makeover, per category (0 = none).
extern int dreesUpEyeBrow;
extern int dreesUpEyeShadow;
extern int dreesUpEyeLash;
extern int dreesUpLips;
extern int dreesUpBlush;
/// Clothes chosen in the dress-up, per category (0 = none).
extern int dressUpDress;
extern int dressUPHair;
extern int dressUpEaring;
extern int dressUpNecklesh;
extern int dressUpShoes;

/// Device-class flags: they stay false on this platform, so every layout takes its standard branch.
extern bool isIphone;
extern bool isIphone5;
/// Layout offsets for tall phones: always 0 here.
extern int I5_Width;
extern int I5_Height;

/// The beach spa's last chosen light or tub design, 1 to 3 (0 = none); never reset.
extern int topLightNo;

/// Puts the ten makeover and dress-up choices back to "none" (main screen, bath, pool, beach spa).
void resetDressUpChoices();
/// Every global back to its value at process start (tests that relaunch the game in one process).
void resetGameGlobals();
