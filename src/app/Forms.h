#pragma once
// The program's windows: the tray form and the dialogs, created once at
// start in a fixed order and destroyed at the end in the reverse order.

// Creates the forms; the tray form first.
void CreateForms();
// Destroys them (the tray form last, after the dialogs that refer to it).
void DestroyForms();
