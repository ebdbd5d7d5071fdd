/*
 * Ties the row's three references to their field names; LeaderBoardView fills them for each row
 * its list asks for.
 */
#include "screens/LeaderBoardUserOtherItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvane {

ENGINE_COMPONENT(LeaderBoardUserOtherItem);

void LeaderBoardUserOtherItem::Serialize(engine::Fields& f) {
  f("textRankNum", textRankNum);
  f("textUserName", textUserName);
  f("imgFlag", imgFlag);
}

}  // namespace Korvane
