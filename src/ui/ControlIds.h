// Placeholder until the resources' own header lands.
#pragma once
#define IDD_ABOUT 101
#define IDD_FILTER 102
#define IDC_ABOUT_TEXT 1001
#define IDC_ZOOM_IN 1002
#define IDC_ZOOM_OUT 1003
#define IDC_PREVIEW 1007
#define IDC_ZOOM_LABEL 1008
#define IDC_BRIGHTNESS_EDIT 1011
#define IDC_BRIGHTNESS_SLIDER 1012
