#pragma once

#include <vector>

#include "orv/Image.h"
#include "orv/MPanel.h"
#include "orv/Text.h"

namespace Orv {

// One supported mouse model as the device list shows it.
struct DeviceRecord {
    CString name;
    int type = 0;     // the device type, the key of every operation
    int state = 0;    // 0 not present; otherwise the online value it was first marked with
    int kind = 0;     // connection kind: 0 cable, 1 receiver, 2 Bluetooth
    int version = 0;  // shown from 2 on, in hexadecimal
    Image picture;    // empty when the file could not be read
};

// The supported mice as cards side by side: each present device (state not 0) gets a card with its
// picture, its name, the connection kind and its version. The first card stands in the middle; when the
// cards do not fit, the wheel scrolls them sideways until the last one stands there.
//
// Pointer: moving over a card lights its frame (hand cursor); a release on the card pressed selects it and,
// when its device is present, notifies NOTIFY_CLICK.
//
// The selection is an index into the devices and always names one, or is 0 on an empty list; a cleared
// list also forgets its hover and scroll position.
//
// Threads: user-interface thread only; the device side posts its changes to that thread.
class ORV_API CDeviceList : public MPanel {
public:
    static constexpr int kCardWidth = 800;
    static constexpr int kCardHeight = 500;
    static constexpr int kCardGap = 20;
    static constexpr int kWheelStep = 40;

    CDeviceList(MObject* parent, unsigned id, CRect rect, int visible = 1, int enabled = 1);
    ~CDeviceList() override;

    const wchar_t* GetClassNameW() override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlSetCursor(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlScroll(int delta, unsigned direction, CPoint point) override;
    void SetControlRect(CRect rect) override;
    void DrawControl(Canvas& canvas, CRect clip) override;

    // Appends a device that is not present; its picture is read from the file itself (not the skin
    // folder). Returns its index.
    int AddDevice(const CString& name, int deviceType, const CString& pictureFile);
    void ClearList();
    void SetAllDeviceState(int state);
    // On the first device of the type: the kind always; the state only while it is 0.
    void SetDeviceState(int deviceType, int kind, int online);
    // 0 when no device has the type.
    int GetDeviceState(int deviceType) const;
    void SetDeviceVersion(int deviceType, int version);
    // The first present device of the type; else the first present device; else none (-1).
    void SetSelectDevice(int deviceType);
    // The selected device's type; the first device's when the selection names none; 0 on an empty list.
    int GetSelectDevice() const;
    int GetItemCount() const { return int(m_devices.size()); }
    const DeviceRecord* GetDevice(int index) const;
    void SetVersionDesc(const CString& wiredCaption, const CString& wirelessCaption);
    // Skin images for the cards; 1 only when every image loaded (a card leaves out what is missing).
    int SetBatteryIcon(const wchar_t* valueImage, const wchar_t* chargeImage);
    // A strip of three frames (cable, receiver, Bluetooth) shown at a card's top-right corner.
    int SetDevModeImage(const CString& file);
    // A card size other than the program's 800 x 500 (for smaller windows); sides below 40 or above 65536
    // are refused.
    int SetCardSize(int width, int height);

    int GetHoverCard() const { return m_hover; }
    int GetSelectIndex() const { return m_selected; }
    int GetScrollPos() const { return m_scroll; }
    int GetScrollMax() const;
    // The device's card in window coordinates (scrolled); empty when it has no card.
    CRect GetCardRect(int index) const;
    // The caption the device's version line shows; empty for versions 0 and 1.
    CString GetVersionText(int index) const;

    // The largest rectangle of the image's aspect ratio centred in box; empty for an image of no size.
    static CRect GetImageRect(int imageWidth, int imageHeight, CRect box);
    static void DrawRoundRectange(Canvas& canvas, double x, double y, double w, double h, double r,
                                  Argb colour);

private:
    std::vector<int> PresentIndexes() const;
    int DeviceAt(CPoint point) const;
    int FindType(int deviceType) const;
    void ClampScroll();
    void DrawCard(Canvas& canvas, const DeviceRecord& device, int index, const CRect& card);

    std::vector<DeviceRecord> m_devices;
    int m_hover = -1;
    int m_selected = 0;
    int m_pressed = -1;
    int m_scroll = 0;
    int m_cardWidth = kCardWidth;
    int m_cardHeight = kCardHeight;
    CString m_wiredCaption;
    CString m_wirelessCaption;
    const Bitmap* m_batteryValue = nullptr;
    const Bitmap* m_batteryCharge = nullptr;
    const Bitmap* m_modeImage = nullptr;
    TextLayout m_nameLayout;
    TextLayout m_versionLayout;
};

}  // namespace Orv
