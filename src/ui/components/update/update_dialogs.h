#pragma once

// Gives the update (UpdateUtils) its dialogs on the application's overlay: the information and
// confirmation dialogs that neither a back event nor a click beside them closes, the close
// request and the download dialog.
void installUpdateDialogs();
