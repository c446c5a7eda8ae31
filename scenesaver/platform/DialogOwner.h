#pragma once

class QWidget;

// Makes a dialog or box belong to the window the owner widget lies in: the
// window manager keeps it above that window (above a saver window that
// stays on top of everything, too) and the owner's window gets the keyboard
// back after it. Call before the dialog is shown; a null owner leaves it a
// window of its own.
//
// The dialog keeps no parent widget: owned through its widget parent, a
// dialog was mapped as a black box with only its title bar drawn, while the
// same dialog without a parent drew whole. The ownership the window system
// needs is the window's, and that is set on the window alone.
void SetDialogOwner(QWidget& dialog, QWidget* owner);
