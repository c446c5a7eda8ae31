#pragma once

#include "platform/MessageBox.h"

#include <memory>
#include <string>

class QMessageBox;
class QWidget;

// The box AfxMessageBox shows, belonging to the owner's window (none when
// null): also for laying it out the same way elsewhere.
std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& text, MessageIcon icon,
                                            QWidget* owner);
