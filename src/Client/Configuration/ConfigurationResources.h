#pragma once

// The Configuration page's own pictures, compiled into ClientLib.
void initConfigurationResources();
