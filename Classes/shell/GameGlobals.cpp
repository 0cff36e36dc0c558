/*
 * Gives the game-wide values their single definitions and starting values, so that state can pass
 * from one scene to the next. resetGameGlobals writes the same starting values out a second time,
 * so a new global or a changed default has to be entered in both places. resetDressUpChoices
 * clears just the ten make-up and clothes choices, and the full reset calls it for that part.
 */
#include "shell/GameGlobals.h"

int whichLevel = 1;
int musicBG = 1;
int musicVocal = 1;
// Holds until launch, when GameApp overwrites it with settledLanguageID().
int LanguageID = 10;

// Constant-initialised, so both atomics hold their values before any constructor or thread runs.
std::atomic<float> ScalePixels{100.0f};
std::atomic<bool> IsScaleWithAnimation{false};

engine::Size My_ScreenSize;

bool isMainScreen = false;
bool isMultiLanguagePopupOpen = false;
LanguageSelection* language = nullptr;
LanguageSelection* language2 = nullptr;

ParticleSetup* mainParticle = nullptr;
ParticleSetup* levelParticle = nullptr;

SettingPanel* BathSetting = nullptr;
SettingPanel* BeachSetting = nullptr;
SettingPanel* DanceSetting = nullptr;
SettingPanel* PoolSetting = nullptr;
SettingPanel* MakeupSetting = nullptr;
SettingPanel* DressupSetting = nullptr;

ParticleSetup* BathPart = nullptr;
ParticleSetup* BeachPart = nullptr;
ParticleSetup* Particle = nullptr;
ParticleSetup* PoolPart = nullptr;
ParticleSetup* MakeupPart = nullptr;
ParticleSetup* DressupPart = nullptr;

HintAnimation* HintPhase3 = nullptr;

int dreesUpEyeBrow = 0;
int dreesUpEyeShadow = 0;
int dreesUpEyeLash = 0;
int dreesUpLips = 0;
int dreesUpBlush = 0;
int dressUpDress = 0;
int dressUPHair = 0;
int dressUpEaring = 0;
int dressUpNecklesh = 0;
int dressUpShoes = 0;

bool isIphone = false;
bool isIphone5 = false;
int I5_Width = 0;
int I5_Height = 0;

int topLightNo = 0;

void resetDressUpChoices() {
  dreesUpEyeBrow = dreesUpEyeShadow = dreesUpEyeLash = dreesUpLips = dreesUpBlush = 0;
  dressUpDress = dressUPHair = dressUpEaring = dressUpNecklesh = dressUpShoes = 0;
}

void resetGameGlobals() {
  whichLevel = 1;
  musicBG = 1;
  musicVocal = 1;
  LanguageID = 10;
  ScalePixels = 100.0f;
  IsScaleWithAnimation = false;
  My_ScreenSize = {};
  isMainScreen = false;
  isMultiLanguagePopupOpen = false;
  // Only the pointers are cleared from here on; the objects they named are not deleted.
  language = language2 = nullptr;
  mainParticle = levelParticle = nullptr;
  BathSetting = BeachSetting = DanceSetting = PoolSetting = MakeupSetting = DressupSetting = nullptr;
  BathPart = BeachPart = Particle = PoolPart = MakeupPart = DressupPart = nullptr;
  HintPhase3 = nullptr;
  resetDressUpChoices();
  isIphone = isIphone5 = false;
  I5_Width = I5_Height = 0;
  // Not among the choices resetDressUpChoices clears, so it needs its own line.
  topLightNo = 0;
}
