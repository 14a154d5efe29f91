// The module's entry point: ATK is told where the application's objects are, the AT-SPI bridge
// connects to the accessibility bus, and GLib's main context is driven from the display's wait
// for input instead of a GLib main loop.
#include <atk-bridge.h>

#include <cstdlib>
#include <memory>

#include "display/x11_atspi_tree.h"

namespace display::atspi {

namespace {

Tree* g_tree = nullptr;  // the tree ATK's root query answers from

AtkObject* GetRoot() { return g_tree ? g_tree->Root() : nullptr; }
const gchar* ToolkitName() { return "Coinfold"; }
const gchar* ToolkitVersion() { return "0.1"; }

// The bridge and the libraries below it warn on stderr when a bus cannot be reached or a
// reader goes away; the program carries on without a screen reader then, so they stay quiet
// unless COINFOLD_ATSPI_DEBUG is set.
void QuietLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

class AtkBridge final : public Bridge {
 public:
  explicit AtkBridge(Host& host) : tree_(std::make_unique<Tree>(host)) {}

  bool Open() {
    if (!std::getenv("COINFOLD_ATSPI_DEBUG")) g_log_set_default_handler(QuietLog, nullptr);
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = GetRoot;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
    g_tree = tree_.get();
    context_ = g_main_context_default();
    if (!g_main_context_acquire(context_)) return false;
    acquired_ = true;
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
    bridge_up_ = true;
    tree_->Refresh();
    // The bridge registers the application and learns what readers listen to only later,
    // in the main context; what it is told before that reaches nobody.
    announce_ = g_timeout_add(kAnnounceAfterMs, AnnounceCurrent, this);
    return true;
  }

  ~AtkBridge() override {
    if (announce_) g_source_remove(announce_);
    if (bridge_up_) atk_bridge_adaptor_cleanup();
    if (acquired_) g_main_context_release(context_);
    g_tree = nullptr;
  }

  void Refresh() override { tree_->Refresh(); }

  int Prepare(std::vector<pollfd>& fds) override {
    g_main_context_prepare(context_, &priority_);
    gint timeout = -1;
    for (;;) {
      const gint needed =
          g_main_context_query(context_, priority_, &timeout, polled_.data(), gint(polled_.size()));
      if (std::size_t(needed) <= polled_.size()) {
        polled_.resize(std::size_t(needed));
        break;
      }
      polled_.resize(std::size_t(needed));
    }
    for (const GPollFD& p : polled_) fds.push_back(pollfd{p.fd, short(p.events), 0});
    return timeout;
  }

  bool Dispatch(const std::vector<pollfd>& fds, std::size_t first) override {
    for (std::size_t i = 0; i < polled_.size() && first + i < fds.size(); ++i)
      polled_[i].revents = gushort(fds[first + i].revents);
    bool any = false;
    if (g_main_context_check(context_, priority_, polled_.data(), gint(polled_.size()))) {
      g_main_context_dispatch(context_);
      any = true;
    }
    return tree_->RunRequests() || any;
  }

 private:
  static constexpr guint kAnnounceAfterMs = 300;
  static gboolean AnnounceCurrent(gpointer self) {
    auto* bridge = static_cast<AtkBridge*>(self);
    bridge->announce_ = 0;  // the source goes: the destructor must not remove it again
    bridge->tree_->AnnounceCurrent();
    return G_SOURCE_REMOVE;
  }
  std::unique_ptr<Tree> tree_;
  guint announce_ = 0;
  GMainContext* context_ = nullptr;
  bool acquired_ = false, bridge_up_ = false;
  gint priority_ = 0;
  std::vector<GPollFD> polled_;
};

}  // namespace

}  // namespace display::atspi

extern "C" __attribute__((visibility("default"))) display::atspi::Bridge*
coinfold_atspi_open_bridge(display::atspi::Host* host) {
  if (!host) return nullptr;
  auto bridge = std::make_unique<display::atspi::AtkBridge>(*host);
  if (!bridge->Open()) return nullptr;
  return bridge.release();
}
