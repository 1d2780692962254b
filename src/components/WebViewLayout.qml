import QtQuick
import QtWebView
import Fernaquil

Item {
    id: root

    required property WebArea view
    // The browser is white until it has read its first page, which would flash in a dark app.
    property bool blank: true

    anchors.fill: parent
    visible: enabled && !view.hidden && view.failure === ""

    Spinner {
        anchors.centerIn: parent
        visible: root.blank && page.loading
    }
    WebView {
        id: page

        objectName: "nativeView"
        anchors.fill: parent
        opacity: root.blank ? 0 : 1
        onLoadProgressChanged: root.blank = root.blank && loadProgress < 50
        onUrlChanged: root.view.locationChanged(url)
        onLoadingChanged: request => {
            if (request.status === WebView.LoadStartedStatus) {
                root.view.loadStarted(request.url);
            } else if (request.status !== WebView.LoadStoppedStatus) {
                root.blank = false;
                root.view.loadEnded(request.url, request.status === WebView.LoadSucceededStatus);
            }
        }
    }
}
