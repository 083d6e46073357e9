#include "overlays/item_instructions.h"
#include "overlays/overlay_graphics.h"
#include "overlays/scroll_ads.h"
#include "platform/windows.h"
#include "playout/playout.h"

#include "core/store.h"
#include "core/video_instruction_file.h"
#include "overlays/logo_slots.h"
#include "platform/named_widget.h"
#include "platform/paths.h"
#include "playout/playout_state.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

ItemInstructions::ItemInstructions(QWidget &window, PlayoutState &state, LogoSlots &logos)
    : lblInstrCode(named(new QLabel(&window), QStringLiteral("lblInstrCode")))
    , m_state(state)
    , m_logos(logos)
{
    lblInstrCode->hide();
}

void ItemInstructions::ApplyItemInstructions(const QString &file)
{
    const VideoInstructions instructions = VideoInstructions::read(file);
    lblInstrCode->setText(instructions.IC);
    // Without a code the logos, rotations and scrolls stay as they are.
    if (instructions.IC.isEmpty())
        return;
    const InstructionPlan plan = planInstructions(instructions, store().DataFolder);
    for (int k = 0; k < 4; ++k) {
        m_logos.showItemLogo(k, plan.logoPicture[size_t(k)]);
        m_state.LogoChangedByItem[size_t(k + 1)] = 1;
    }
    // The rotations stand still on their last file; the next break's hide starts them afresh.
    for (LogoSlots::Slot &slot : m_logos.slot)
        slot.tmrChannelLogo->stop();
    if (plan.hideScrolls) {
        if (hideScrolls)
            hideScrolls();
        m_state.ScrollsHiddenByItem = 1;
    }
    if (plan.deleteFile)
        QFile::remove(platform::paths::toNative(file));
}

KELVANE_REGISTER_PROVIDER(frmPlay, ItemInstructions);

const OnAirGraphic &itemInstructionsGraphic()
{
    static const OnAirGraphic graphic
        = GraphicOf<ItemInstructions>("item instructions").make([](OverlayGraphics &g) {
              auto instructions = std::make_unique<ItemInstructions>(
                  g.window(), g.playout().state, g.get<LogoSlots>());
              // An item's file hides the scrolls as the engine does; the engine is made later.
              OverlayGraphics *graphics = &g;
              instructions->hideScrolls
                  = [graphics] { graphics->get<ScrollAds>().HideScrollsOnly(); };
              return instructions;
          });
    return graphic;
}
