// Builds the window: title, size, icon, and a web view that loads the configured address.
#include "main_window.hpp"

#include <webkit/webkit.h>

#include <cmath>
#include <initializer_list>

#include "asset_table.hpp"
#include "scheme_handler.hpp"

namespace shell {
namespace {

bool scheme_is(const char* scheme, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (scheme && g_str_equal(scheme, name)) {
            return true;
        }
    }
    return false;
}

/// Web links that ask for a new window (target="_blank", window.open) leave the shell for the
/// desktop's default handler, as do telephone, mail and WhatsApp addresses wherever they open.
/// Other new-window requests (such as an empty window.open) are left to WebKit, which opens
/// nothing: the shell has exactly one window.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitURIRequest* request = webkit_navigation_action_get_request(
        webkit_navigation_policy_decision_get_navigation_action(navigation));
    const char* uri = webkit_uri_request_get_uri(request);
    const char* scheme = uri ? g_uri_peek_scheme(uri) : nullptr;
    bool outside = scheme_is(scheme, {"tel", "mailto", "whatsapp"});
    bool web = scheme_is(scheme, {"http", "https"});
    if (outside || (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION && web)) {
        GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(view));
        gtk_show_uri(GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr, uri, GDK_CURRENT_TIME);
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

GtkWidget* make_web_view(const ShellConfig& config) {
    GtkWidget* view = webkit_web_view_new();
    auto* web_view = WEBKIT_WEB_VIEW(view);
    register_embedded_scheme(webkit_web_view_get_context(web_view), embedded_web_assets(),
                             config.app_url);
    WebKitSettings* settings = webkit_web_view_get_settings(web_view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    if (!config.gpu_rendering) {
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    webkit_web_view_load_uri(web_view, config.content_url.c_str());
    return view;
}

}  // namespace

GtkWindow* open_main_window(GtkApplication* app, const ShellConfig& config) {
    GtkWidget* window = gtk_application_window_new(app);
    gtk_widget_set_name(window, config.window_label.c_str());
    gtk_window_set_title(GTK_WINDOW(window), config.window_title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(std::lround(config.width)),
                                static_cast<int>(std::lround(config.height)));
    gtk_window_set_icon_name(GTK_WINDOW(window), config.identifier.c_str());
    gtk_window_set_child(GTK_WINDOW(window), make_web_view(config));
    gtk_window_present(GTK_WINDOW(window));
    return GTK_WINDOW(window);
}

}  // namespace shell
