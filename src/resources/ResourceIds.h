// Ids of the plug-in's resources and of the dialog controls, shared by the
// resource script and the dialog code. Only #defines: windres reads this too.
#ifndef SPECTRAVELLE_RESOURCE_IDS_H
#define SPECTRAVELLE_RESOURCE_IDS_H

// The property list and the terminology share one id; 'hstm' names it.
#define ID_PROPERTY_LIST 16000
#define ID_TERMINOLOGY 16000
#define ID_VERSION_BLOCK 1

#define IDD_ABOUT_BOX 101
#define IDD_FILTER_DIALOG 102

// About box.
#define IDC_ABOUT_TEXT 1001

// Filter dialog; OK and Cancel are the system's IDOK and IDCANCEL.
#define IDC_ZOOM_IN 1002
#define IDC_ZOOM_OUT 1003
#define IDC_PREVIEW 1007
#define IDC_ZOOM_LABEL 1008
#define IDC_OPTIONS_GROUP 1009
#define IDC_BRIGHTNESS_LABEL 1010
#define IDC_BRIGHTNESS_EDIT 1011
#define IDC_BRIGHTNESS_SLIDER 1012

// The alert shown when the host lacks advanceState; ^1 receives the
// oldest interface version that has it.
#define IDS_HOST_TOO_OLD 16992

#endif
