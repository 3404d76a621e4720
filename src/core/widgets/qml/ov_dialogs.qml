pragma Singleton
import QtQuick

// Opens sheets and dialogs and hands back their result as a Promise, resolved with the value they
// were finished with or undefined when dismissed. The opened object is destroyed once closed.
//   showOVSheet(context, component, properties): `component` is built inside a bottom sheet (surface
//     fill, up to the full window height, drag handle on top); it finishes the sheet through its
//     `sheet` property when it declares one: sheet.finish(value).
//   show(context, component, properties): `component` is an OVDialog.
// `context` is any item of the window to open in.
QtObject {
    id: host

    // Loaded on first use rather than declared: a singleton may not refer to its module's types.
    property Component _sheetFrame: null

    function _whenFinished(popup) {
        return new Promise((resolve) => {
            popup.finished.connect((hasResult, result) => resolve(hasResult ? result : undefined))
            popup.closed.connect(() => popup.destroy())
            popup.open()
        })
    }

    function showOVSheet(context, component, properties) {
        if (!context || !component)
            return Promise.resolve(undefined)
        if (!_sheetFrame)
            _sheetFrame = Qt.createComponent("ov_bottom_sheet.qml")
        const frame = _sheetFrame.createObject(context)
        const content = component.createObject(frame.body, properties || {})
        if (content) {
            content.width = Qt.binding(() => content.parent ? content.parent.width : 0)
            if ("sheet" in content)
                content.sheet = frame
        }
        return _whenFinished(frame)
    }

    function show(context, component, properties) {
        if (!context || !component)
            return Promise.resolve(undefined)
        const dialog = component.createObject(context, properties || {})
        if (!dialog)
            return Promise.resolve(undefined)
        return _whenFinished(dialog)
    }
}
