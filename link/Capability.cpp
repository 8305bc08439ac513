/*
 * Keeps the toolbar enable table and the controls in step: the two setters only write
 * ToolbarEnableEntry values, and those reach the toolbar buttons when ApplyToolbarEnableTable
 * copies every entry onto them.
 */
#include "Capability.h"

#include "resources/ControlIds.h"
#include "ProgrammerStatus.h"

#include "chip/core/WorkbenchState.h"
#include "platform/Controls.h"

void UpdateCapabilityMenus(platform::Controls& controls, std::uint16_t imageFlags)
{
    const bool readOut = (imageFlags & kImageFlagReadOutAllowed) != 0;
    ToolbarEnableEntry(ID_READ_CHIP) = readOut ? 1 : 0;
    controls.enableMenuCommand(ID_READ_CHIP, readOut);

    const bool upload = (imageFlags & kImageFlagUploadAllowed) != 0;
    // The toolbar entry is ID_UPLOAD while the menu item is ID_UPLOAD_DATA, so both ids follow the
    // same flag.
    ToolbarEnableEntry(ID_UPLOAD) = upload ? 1 : 0;
    controls.enableMenuCommand(ID_UPLOAD_DATA, upload);
}

void SetDeviceCommandEntries(bool enabled)
{
    for (const int command : {ID_DOWNLOAD, ID_UPLOAD, ID_READ_CHIP, ID_DELETE_PROGRAM})
        ToolbarEnableEntry(command) = enabled ? 1 : 0;
}

void ApplyToolbarEnableTable(platform::Controls& controls)
{
    // Walks every id between the two bounds, so any command the table holds must lie in that range
    // to reach its button.
    for (int command = ID_OPEN_FILE; command <= ID_DELETE_PROGRAM; ++command)
        controls.enableToolbarCommand(command, ToolbarEnableEntry(command) != 0);
    controls.setEnabled(IDC_MCU_LIST, true);
}
