/*
 * Passes the text and icon on, with a title looked up by row and language.
 */
#include "app/link/message_box.h"

#include "app/common/text_table.h"
#include "platform/forms/dialogs.h"

void ShowUntilOk(const std::string& text, int titleRow, unsigned icon, int lang) {
  MessageBoxUntilOk(text, Text(titleRow, lang), icon);
}
