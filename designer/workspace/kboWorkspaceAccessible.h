// The workspace to assistive technology: each object of the page is an
// accessible child with its name, its class as description, its screen
// rectangle and whether it is selected.
#pragma once

// Installs the accessibility factory of the workspace widget (once).
void kboInstallWorkspaceAccessible();
