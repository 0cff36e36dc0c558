// The screen name each scene reports in its analytics hit when it is built. The beach spa and the
// dance party share one name: the party is reported as part of the beach. Any thread (constants).
#pragma once

namespace ScreenName {
inline constexpr const char* MainScreen = "SRVL_Mainscreen";
inline constexpr const char* LevelScreen = "SRVL_Levelscreen";
inline constexpr const char* BathView = "SRVL_BathView";
inline constexpr const char* Princess_Phase3 = "SRVL_BeachView";
inline constexpr const char* DancePartyView = "SRVL_BeachView";
inline constexpr const char* Pool_View = "SRVL_SwimmingView";
inline constexpr const char* MakeOverView = "SRVL_MakeoverView";
inline constexpr const char* DressUp = "SRVL_DressupView";
}  // namespace ScreenName
