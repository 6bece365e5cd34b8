// The main window's object panels without the toolkit: choosing objects by label in the
// selectors, the further selectors shown on demand, the double click that shows an object,
// the keys P and V that list objects in the current cluster, and the panel buttons (read,
// save, view, info, draw). The Qt main window only forwards its widgets' events here and
// shows MainSelectors() and Options() again afterwards.
#pragma once

#include <string>

#include "model/session/frontend.h"
#include "model/session/selectors.h"

namespace omrex {

struct NetworkViewText;

// The first selector of a kind (Relations, Clustering, Vector, Permutation, Cluster,
// Hierarchy).
SelectorModel& FirstSelectorOf(ObjectKind kind);

// The change event of a first selector (RelationsChange ... HierarchyChange) with the text
// it shows: the first object of the list whose label equals text becomes current. When
// none does, the current object stays, except that an empty text, or one that begins or
// ends with "*" (in the network selector also "a"), makes the first object current. The
// selector then shows the current object's label. An empty list empties the selector.
void FirstSelectorChange(ObjectKind kind, const std::string& text);

// The change event of a further selector (DruginetChange, DrugipartChange,
// TretjiPartChange, DrugivektChange, DrugipermChange): its text becomes text; the second
// and third partition and the second vector become the objects that text names.
void FurtherSelectorChange(SelectorModel& box, const std::string& text);

// Opening the list of a further selector (DruginetDropDown ...): refilled from its list,
// with one empty item added at the end; the selected row and the text are kept.
void FurtherSelectorDropDown(SelectorModel& box);

// The show/hide buttons. NetButtonClick, VecButtonClick and PermButtonClick toggle the
// second selector (hiding clears its selection); PartButtonClick cycles: both further
// partition selectors shown -> the third hidden -> both hidden -> both shown.
void NetButtonClick();
void PartButtonClick();
void VecButtonClick();
void PermButtonClick();

// What a double click on a selector showed.
enum class ShownObject { Nothing, NetworkView, ObjectWindow };

// The double click on a selector (RelationsDblClick ... HierarchyDblClick): shows the
// object the selector names in its window. Objects of more than 1000 vertices (values,
// members) are shown only after Yes to the question of their kind. A further selector's
// object is current only while it is shown. A network with at least one line is shown as
// a view in view (NetworkView); the other kinds in their windows' models.
ShownObject SelectorDblClick(SelectorModel& box, NetworkViewText& view);

// The keys V in the vector selector and P in the partition selector: the number of the
// current vector (partition) joins the current cluster when it is not in it yet; the
// cluster's size and label grow, "S <cluster> ADDCLS <vector>" (ADDCLSP for partitions) is
// logged and the cluster selector shows the new label. True when the number was added.
bool VectorKeyPress();
bool ClusteringKeyPress();

// The buttons of a panel: each runs the menu item of the same kind (File > Network > Read,
// ..., Partition > Info, ...).
enum class PanelButton { Read, Save, ViewEdit, Info };
// The component name of that menu item.
const char* PanelButtonItem(ObjectKind kind, PanelButton button);
bool PanelButtonClick(ObjectKind kind, PanelButton button);

// The draw button (NetButton1Click): checks the Draw check boxes against the current
// network (clearing those that do not match, with "If Second Vector is checked First Vector
// must be checked as well.", "No Cluster selected.", "First Partition does not match with
// First Network." or "First Vector does not match with First Network."), takes the second
// and third partitions from their selectors and runs the Draw menu item of the checked
// objects. The name of that item is left in drawItem. True when it ran.
bool NetButton1Click(std::string* drawItem = nullptr);

}  // namespace omrex
