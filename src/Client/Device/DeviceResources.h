#pragma once

// The Device page's pictures (":/device/resource/device/"), compiled into ClientLib.
void initDeviceResources();
