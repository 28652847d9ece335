#pragma once

namespace vantrel {

// How a mouse interface is attached. The numbers are those of the device list in config.xml and of the
// device list control, so they stay plain ints; -1 means no connection.
enum ConnectionKind : int {
    kConnectionNone = -1,
    kConnectionUsb = 0,
    kConnectionReceiver = 1,
    kConnectionBluetooth = 2,
};

}  // namespace vantrel
