import QtQuick
import Orvanta.App
import Orvanta.Widgets
import Orvanta.Setlists

// An item's transition steps: the header with Add, then one tile per step in list order. Adding
// and editing go through the step dialog; its result is stored through the controller.
Column {
    id: section
    objectName: "transitionStepsSection"

    property string setlistId
    property string itemId
    property var steps: []
    // The editor screen: dialogs open over it, so a rebuilt row does not close them.
    property Item editor: null

    readonly property var controller: SetlistScreens.controller

    spacing: 4

    // Opens the step dialog; `stepId` empty adds a step. The result is stored only while the
    // editor is still shown.
    function promptStep(stepId) {
        const host = editor ? editor : section
        const initial = stepId ? host.source.step(itemId, stepId) : undefined
        if (stepId && initial === undefined)
            return
        const setlist = setlistId
        const item = itemId
        const model = SetlistScreens.openStepDialog(initial)
        const alive = host._alive || { value: true }
        OVDialogs.show(host, stepDialog, {
            model: model,
            title: stepId ? "Edit transition step" : "Add transition step"
        }).then(step => {
            if (step === undefined || !alive.value)
                return
            if (stepId)
                section.controller.requestUpdateStep(setlist, item, step)
            else
                section.controller.requestAddStep(setlist, item, step)
        }).catch(e => App.reportUnhandledError(e))
    }

    Component {
        id: stepDialog
        TransitionStepDialog {}
    }

    Item {
        width: section.width
        height: 56
        OVText {
            anchors.left: parent.left
            anchors.right: addButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: "Transition steps"
            textStyle: Theme.titleSmall
        }
        OVButton {
            id: addButton
            objectName: "addTransitionStepButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "Add"
            icon: Icons.add
            variant: OVButton.Secondary
            pressAction: () => section.promptStep("")
        }
    }
    OVText {
        objectName: "noTransitionSteps"
        visible: section.steps.length === 0
        text: "No transition steps configured"
        textStyle: Theme.bodyMedium
        color: Theme.secondaryText
        bottomPadding: 8
    }
    Repeater {
        model: section.steps
        delegate: TransitionStepTile {
            objectName: "transitionStep-" + modelData.stepId
            width: section.width
            title: modelData.title
            subtitle: modelData.subtitle
            position: index
            count: section.steps.length
            moveUpAction: () => section.controller.requestMoveStep(section.setlistId, section.itemId, modelData.stepId, -1)
            moveDownAction: () => section.controller.requestMoveStep(section.setlistId, section.itemId, modelData.stepId, 1)
            editAction: () => section.promptStep(modelData.stepId)
            deleteAction: () => section.controller.requestRemoveStep(section.setlistId, section.itemId, modelData.stepId)
        }
    }
}
