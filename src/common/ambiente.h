// What the three programs set up before their application object.
#pragma once

// A session without XDG_RUNTIME_DIR (a bare X server, a root shell) gets the private folder that
// Qt would take itself, "runtime-<user>" in the temporary folder, made with mode 0700: Qt then
// does not warn of the missing variable at every start. A folder of that name that is not a
// directory of this user with mode 0700 is left alone, and so is the variable.
void preparacartellaruntime();
