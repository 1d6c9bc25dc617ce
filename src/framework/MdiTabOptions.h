#pragma once

// The 13 options of the child-window tabs, kept in the user settings under "Settings". Only
// ShowMDITabs, TabsOnTop, DragMDITabs and ActiveTabCloseButton change how the windows look here
// (the tab mode, the tab position, movable and closable tabs); the others are kept as read.
class MdiTabOptions {
public:
    // 0 windows, 1 tabs, 2 tabbed groups: the mode of assignment and timetable work.
    int ShowMDITabs = 2;
    int TabsOnTop = 1;
    int ActiveTabCloseButton = 1;
    int TabsStyle = 5;
    int TabsAutoColor = 0;
    int MDITabsIcons = 0;
    int MDITabsDocMenu = 0;
    int DragMDITabs = 1;
    int MDITabsContextMenu = 1;
    int MDITabsBorderSize = 1;
    int DisableMDIChildRedraw = 1;
    int FlatFrame = 1;
    int CustomTooltips = 0;

    void Load();
    void Save() const;
};
