#pragma once

// The identifiers of the main window's controls. Pages and tests find controls by them, and the language
// switch rewrites texts by them, so each names one control for the window's life.
namespace vantrel::ids {

// The frame.
constexpr unsigned kBackground = 30;
constexpr unsigned kDeviceBar = 31;
constexpr unsigned kCaptionBand = 32;
constexpr unsigned kBottomBar = 33;
constexpr unsigned kLogo = 34;
constexpr unsigned kCaptionBackground = 35;
constexpr unsigned kTitle = 36;
constexpr unsigned kVersionLine = 37;
constexpr unsigned kBottomLine = 38;
constexpr unsigned kClose = 39;
constexpr unsigned kMinimise = 40;
constexpr unsigned kMaximise = 41;
constexpr unsigned kSettings = 42;
constexpr unsigned kBattery = 44;
constexpr unsigned kConnectionLine = 45;
constexpr unsigned kImport = 46;
constexpr unsigned kExport = 47;
constexpr unsigned kTabBackground = 48;
constexpr unsigned kTabs = 49;
constexpr unsigned kProfileSelector = 65;

// The page layouts.
constexpr unsigned kButtonPage = 50;
constexpr unsigned kDpiPage = 51;
constexpr unsigned kMacroPage = 52;
constexpr unsigned kLightingPage = 53;
constexpr unsigned kHomePage = 54;
constexpr unsigned kPerformancePage = 55;
constexpr unsigned kSettingsPage = 56;
constexpr unsigned kSparePage = 57;

// The home page.
constexpr unsigned kDevicePicture = 58;
constexpr unsigned kNoDevicePanel = 59;
constexpr unsigned kNoDeviceText = 60;
constexpr unsigned kModelSelector = 62;
constexpr unsigned kDeviceList = 63;

// Tab items: the item identifiers, in on-screen order.
constexpr unsigned kTabHome = 1;
constexpr unsigned kTabButtons = 2;
constexpr unsigned kTabDpi = 3;
constexpr unsigned kTabMacros = 4;
constexpr unsigned kTabLighting = 5;
constexpr unsigned kTabPerformance = 6;

}  // namespace vantrel::ids
