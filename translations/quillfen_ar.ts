<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>Compare</name>
    <message>
        <source>Unable to open directory %1
%2</source>
        <translation>تعذّر فتح المجلد %1
%2</translation>
    </message>
    <message>
        <source>Unable to read directory %1
%2</source>
        <translation>تعذّرت قراءة المجلد %1
%2</translation>
    </message>
    <message>
        <source>You cannot select the same directory on both sides</source>
        <translation>لا يمكنك اختيار المجلد نفسه على الجانبين</translation>
    </message>
    <message>
        <source>Reading directories</source>
        <translation>جارٍ قراءة المجلدات</translation>
    </message>
    <message>
        <source>no files</source>
        <translation>لا ملفات</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>ملف واحد (%1)</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 ملفات</translation>
    </message>
    <message>
        <source>Exclusions hide %1</source>
        <translation>الاستثناءات تخفي %1</translation>
    </message>
    <message>
        <source>Left: %1 hidden
Right: %2 hidden
Exclusions: %3</source>
        <translation>اليسار: %1 مخفية
اليمين: %2 مخفية
الاستثناءات: %3</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>كل الملفات</translation>
    </message>
    <message>
        <source>Matching File Names</source>
        <translation>أسماء ملفات متطابقة</translation>
    </message>
    <message>
        <source>Different File Names</source>
        <translation>أسماء ملفات مختلفة</translation>
    </message>
    <message>
        <source>Different Size</source>
        <translation>حجم مختلف</translation>
    </message>
    <message>
        <source>Different Date/Time</source>
        <translation>تاريخ/وقت مختلف</translation>
    </message>
    <message>
        <source>Left Side Newer</source>
        <translation>الجانب الأيسر أحدث</translation>
    </message>
    <message>
        <source>Right Side Newer</source>
        <translation>الجانب الأيمن أحدث</translation>
    </message>
    <message>
        <source>Unable to watch directory %1 for changes
%2</source>
        <translation>تعذّرت مراقبة تغييرات المجلد %1
%2</translation>
    </message>
    <message>
        <source>Its changes show only when you compare.</source>
        <translation>لا تظهر تغييراته إلا عند المقارنة.</translation>
    </message>
    <message>
        <source>Their changes show only when you compare.</source>
        <translation>لا تظهر تغييراتها إلا عند المقارنة.</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>اسم الملف</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>الحجم</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>الوقت</translation>
    </message>
    <message>
        <source>Attr</source>
        <translation>سمات</translation>
    </message>
    <message>
        <source> %1 files; %2 bytes;  Selected: %3 files; %4 bytes</source>
        <translation> %1 ملفات؛ %2 بايت؛  المحدد: %3 ملفات؛ %4 بايت</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>الإصدار %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>Copy Anywhere</source>
        <translation>نسخ إلى أي مكان</translation>
    </message>
    <message>
        <source>Copy to:</source>
        <translation>نسخ إلى:</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>المجلدات</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>وحدة التخزين</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Exclusions</source>
        <translation>الاستثناءات</translation>
    </message>
    <message>
        <source>Leave out files matching (wildcards, separated by commas):</source>
        <translation>استبعاد الملفات المطابقة لـ (أحرف بدل، مفصولة بفواصل):</translation>
    </message>
    <message>
        <source>for example *.o, *.tmp</source>
        <translation>مثلاً *.o, *.tmp</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>التفضيلات</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>إعادة تسمية الملف</translation>
    </message>
    <message>
        <source>Current name:</source>
        <translation>الاسم الحالي:</translation>
    </message>
    <message>
        <source>New name (cannot include directory path):</source>
        <translation>الاسم الجديد (دون مسار مجلد):</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>الاسم الجديد</translation>
    </message>
    <message>
        <source>Missing and newer files</source>
        <translation>الملفات الناقصة والأحدث</translation>
    </message>
    <message>
        <source>Missing files only</source>
        <translation>الملفات الناقصة فقط</translation>
    </message>
    <message>
        <source>Newer files only </source>
        <translation>الملفات الأحدث فقط </translation>
    </message>
    <message>
        <source>Synchronize Directories</source>
        <translation>مزامنة المجلدات</translation>
    </message>
    <message>
        <source>This operation will copy files in both directions.</source>
        <translation>ستنسخ هذه العملية الملفات في الاتجاهين.</translation>
    </message>
    <message>
        <source> Files to Copy </source>
        <translation> الملفات المراد نسخها </translation>
    </message>
    <message>
        <source>Version Information</source>
        <translation>معلومات الإصدار</translation>
    </message>
    <message>
        <source>Version information</source>
        <translation>معلومات الإصدار</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Move Anywhere</source>
        <translation>نقل إلى أي مكان</translation>
    </message>
    <message>
        <source>Move to:</source>
        <translation>نقل إلى:</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>Are you sure you want to copy %1 files 
from %2 to %3?</source>
        <translation>هل تريد حقاً نسخ %1 ملفات 
من %2 إلى %3؟</translation>
    </message>
    <message>
        <source>Copying files</source>
        <translation>جارٍ نسخ الملفات</translation>
    </message>
    <message>
        <source>Files copied</source>
        <translation>نُسخت الملفات</translation>
    </message>
    <message>
        <source>Error copying files</source>
        <translation>خطأ في نسخ الملفات</translation>
    </message>
    <message>
        <source>Are you sure you want to move %1 files 
from %2 to %3?</source>
        <translation>هل تريد حقاً نقل %1 ملفات 
من %2 إلى %3؟</translation>
    </message>
    <message>
        <source>Moving files</source>
        <translation>جارٍ نقل الملفات</translation>
    </message>
    <message>
        <source>Files moved</source>
        <translation>نُقلت الملفات</translation>
    </message>
    <message>
        <source>Error moving files</source>
        <translation>خطأ في نقل الملفات</translation>
    </message>
    <message>
        <source>The file %1 is read-only. 
Are you sure you want to delete it?</source>
        <translation>الملف %1 للقراءة فقط. 
هل تريد حقاً حذفه؟</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 files 
from %2?</source>
        <translation>هل تريد حقاً حذف %1 ملفات 
من %2؟</translation>
    </message>
    <message>
        <source>Deleting files</source>
        <translation>جارٍ حذف الملفات</translation>
    </message>
    <message>
        <source>No files are selected in the active list</source>
        <translation>لا ملفات محددة في القائمة النشطة</translation>
    </message>
    <message>
        <source>Unable to rename file</source>
        <translation>تعذّرت إعادة تسمية الملف</translation>
    </message>
    <message>
        <source>These files could not be moved:</source>
        <translation>تعذّر نقل هذه الملفات:</translation>
    </message>
    <message>
        <source>These files could not be copied:</source>
        <translation>تعذّر نسخ هذه الملفات:</translation>
    </message>
    <message>
        <source>These files could not be moved to the trash:</source>
        <translation>تعذّر نقل هذه الملفات إلى سلة المهملات:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... و%1 غيرها</translation>
    </message>
    <message>
        <source>File skipped</source>
        <translation>تُخطّي الملف</translation>
    </message>
    <message>
        <source>File copied</source>
        <translation>نُسخ الملف</translation>
    </message>
    <message>
        <source>Unable to copy file</source>
        <translation>تعذّر نسخ الملف</translation>
    </message>
    <message>
        <source>File moved</source>
        <translation>نُقل الملف</translation>
    </message>
    <message>
        <source>Unable to move file</source>
        <translation>تعذّر نقل الملف</translation>
    </message>
    <message>
        <source>File deleted</source>
        <translation>حُذف الملف</translation>
    </message>
    <message>
        <source>Unable to delete file</source>
        <translation>تعذّر حذف الملف</translation>
    </message>
    <message>
        <source>File renamed</source>
        <translation>أُعيدت تسمية الملف</translation>
    </message>
    <message>
        <source>Unable to open file - no associated application exists for this extension</source>
        <translation>تعذّر فتح الملف - لا يوجد تطبيق مقترن بهذا الامتداد</translation>
    </message>
    <message>
        <source>%1 files
From %2 To %3

</source>
        <translation>%1 ملفات
من %2 إلى %3

</translation>
    </message>
    <message>
        <source>This process will copy: 

%1%2Do you want to proceed?</source>
        <translation>ستنسخ هذه العملية: 

%1%2هل تريد المتابعة؟</translation>
    </message>
    <message>
        <source>Synchronization complete</source>
        <translation>اكتملت المزامنة</translation>
    </message>
    <message>
        <source>Error synchronizing files</source>
        <translation>خطأ في مزامنة الملفات</translation>
    </message>
    <message>
        <source>These files were left as they are:</source>
        <translation>تُركت هذه الملفات كما هي:</translation>
    </message>
    <message>
        <source>Undoing the last operation</source>
        <translation>جارٍ التراجع عن آخر عملية</translation>
    </message>
    <message>
        <source>Operation undone</source>
        <translation>تم التراجع عن العملية</translation>
    </message>
    <message>
        <source>Operation partly undone</source>
        <translation>تم التراجع عن العملية جزئياً</translation>
    </message>
    <message>
        <source>has changed since the operation and was left as it is</source>
        <translation>تغيّر منذ العملية فتُرك كما هو</translation>
    </message>
    <message>
        <source>could not be restored: it was replaced without a trash</source>
        <translation>تعذّرت استعادته: استُبدل دون سلة مهملات</translation>
    </message>
    <message>
        <source>could not be restored: it is no longer in the trash</source>
        <translation>تعذّرت استعادته: لم يعد في سلة المهملات</translation>
    </message>
    <message>
        <source>could not be restored: another file has its name now</source>
        <translation>تعذّرت استعادته: ملف آخر يحمل اسمه الآن</translation>
    </message>
    <message>
        <source>is no longer there</source>
        <translation>لم يعد موجوداً</translation>
    </message>
    <message>
        <source>could not be restored: %1</source>
        <translation>تعذّرت استعادته: %1</translation>
    </message>
    <message>
        <source>Files replaced in %1 cannot be kept in the trash (%2).

Replace them anyway, without keeping the old versions?
No skips those files and leaves them as they are.</source>
        <translation>لا يمكن الاحتفاظ في سلة المهملات بالملفات المستبدلة في %1 (%2).

هل تُستبدل على أي حال دون الاحتفاظ بالنسخ القديمة؟
لا تتخطى تلك الملفات وتتركها كما هي.</translation>
    </message>
    <message>
        <source>&amp;Undo Copy of 1 File</source>
        <translation>التراجع عن نسخ ملف واحد</translation>
    </message>
    <message>
        <source>&amp;Undo Move of 1 File</source>
        <translation>التراجع عن نقل ملف واحد</translation>
    </message>
    <message>
        <source>&amp;Undo Delete of 1 File</source>
        <translation>التراجع عن حذف ملف واحد</translation>
    </message>
    <message>
        <source>&amp;Undo Rename</source>
        <translation>التراجع عن إعادة التسمية</translation>
    </message>
    <message>
        <source>&amp;Undo Synchronize of 1 File</source>
        <translation>التراجع عن مزامنة ملف واحد</translation>
    </message>
    <message>
        <source>&amp;Undo Copy of %1 Files</source>
        <translation>التراجع عن نسخ %1 ملفات</translation>
    </message>
    <message>
        <source>&amp;Undo Move of %1 Files</source>
        <translation>التراجع عن نقل %1 ملفات</translation>
    </message>
    <message>
        <source>&amp;Undo Delete of %1 Files</source>
        <translation>التراجع عن حذف %1 ملفات</translation>
    </message>
    <message>
        <source>&amp;Undo Synchronize of %1 Files</source>
        <translation>التراجع عن مزامنة %1 ملفات</translation>
    </message>
    <message>
        <source>Nothing was undone</source>
        <translation>لم يتم التراجع عن شيء</translation>
    </message>
    <message>
        <source>Undo cancelled</source>
        <translation>أُلغي التراجع</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>لا شيء للتراجع عنه</translation>
    </message>
    <message>
        <source>was left as it is: the file it was copied from has changed or is gone</source>
        <translation>تُرك كما هو: الملف الذي نُسخ منه تغيّر أو لم يعد موجودًا</translation>
    </message>
    <message>
        <source>&amp;Undo Last Operation</source>
        <translation>التراجع عن آخر عملية</translation>
    </message>
    <message>
        <source>The state of this synchronisation could not be remembered
%1: %2</source>
        <translation>تعذّر حفظ حالة هذه المزامنة
%1: %2</translation>
    </message>
    <message>
        <source>%1 files deleted from %2 since the last synchronisation
To the trash from %3

</source>
        <translation>%1 ملفات حُذفت من %2 منذ آخر مزامنة
إلى سلة المهملات من %3

</translation>
    </message>
    <message>
        <source>What was remembered of the last synchronisation of these directories cannot be read, so the two directories alone decide this time.
%1</source>
        <translation>تعذّرت قراءة ما حُفظ من آخر مزامنة لهذين الدليلين، لذا يحكم الدليلان وحدهما هذه المرة.
%1</translation>
    </message>
    <message>
        <source>%1 files are left as they are, since copying or deleting them could undo a change made since the last synchronisation:</source>
        <translation>%1 ملفات تُترك كما هي، لأن نسخها أو حذفها قد يُلغي تغييرًا أُجري منذ آخر مزامنة:</translation>
    </message>
    <message>
        <source>Synchronization complete; %1 conflicting files were left as they are</source>
        <translation>اكتملت المزامنة؛ تُركت %1 ملفات متعارضة كما هي</translation>
    </message>
</context>
<context>
    <name>Grid</name>
    <message>
        <source>only on the right</source>
        <translation>في اليمين فقط</translation>
    </message>
    <message>
        <source>only on the left</source>
        <translation>في اليسار فقط</translation>
    </message>
    <message>
        <source>size differs</source>
        <translation>الحجم مختلف</translation>
    </message>
    <message>
        <source>newer</source>
        <translation>أحدث</translation>
    </message>
    <message>
        <source>older</source>
        <translation>أقدم</translation>
    </message>
    <message>
        <source>contents differ</source>
        <translation>المحتوى مختلف</translation>
    </message>
</context>
<context>
    <name>Inspect</name>
    <message>
        <source>No program to compare files with was found.
Install one of meld, kdiff3, kompare or diffuse, or name yours in the settings file (%1) as a line such as: DiffTool=meld %2 %3</source>
        <translation>لم يُعثر على برنامج لمقارنة الملفات.
ثبّت أحد meld أو kdiff3 أو kompare أو diffuse، أو سمِّ برنامجك في ملف الإعدادات (%1) بسطر مثل: DiffTool=meld %2 %3</translation>
    </message>
    <message>
        <source>Unable to start the DiffTool of the settings file %1
%2: %3</source>
        <translation>تعذّر تشغيل DiffTool من ملف الإعدادات %1
%2: %3</translation>
    </message>
    <message>
        <source>Unable to start %1
%2</source>
        <translation>تعذّر تشغيل %1
%2</translation>
    </message>
    <message>
        <source>Files %1 are identical</source>
        <translation>الملفان %1 متطابقان</translation>
    </message>
    <message>
        <source>Files %1 are different</source>
        <translation>الملفان %1 مختلفان</translation>
    </message>
    <message>
        <source>CRC Result</source>
        <translation>نتيجة CRC</translation>
    </message>
    <message>
        <source>Unable to read file %1</source>
        <translation>تعذّرت قراءة الملف %1</translation>
    </message>
    <message>
        <source>Company Name: </source>
        <translation>اسم الشركة: </translation>
    </message>
    <message>
        <source>File Description: </source>
        <translation>وصف الملف: </translation>
    </message>
    <message>
        <source>File Version: </source>
        <translation>إصدار الملف: </translation>
    </message>
    <message>
        <source>Internal Name: </source>
        <translation>الاسم الداخلي: </translation>
    </message>
    <message>
        <source>Legal Copyright: </source>
        <translation>حقوق النشر: </translation>
    </message>
    <message>
        <source>Original File Name: </source>
        <translation>اسم الملف الأصلي: </translation>
    </message>
    <message>
        <source>Product Name: </source>
        <translation>اسم المنتج: </translation>
    </message>
    <message>
        <source>Product Version: </source>
        <translation>إصدار المنتج: </translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>الملف: %1</translation>
    </message>
    <message>
        <source>No version information available for this file</source>
        <translation>لا تتوفر معلومات إصدار لهذا الملف</translation>
    </message>
    <message>
        <source>Comparing contents: %1 of %2 pairs</source>
        <translation>جارٍ مقارنة المحتويات: %1 من %2 زوجاً</translation>
    </message>
    <message>
        <source>Contents comparison stopped; %1 of %2 pairs compared</source>
        <translation>توقفت مقارنة المحتويات؛ قورن %1 من %2 زوجاً</translation>
    </message>
    <message>
        <source>Contents compared</source>
        <translation>قورنت المحتويات</translation>
    </message>
    <message>
        <source>Contents compared; 1 pair could not be compared</source>
        <translation>قورنت المحتويات؛ تعذّرت مقارنة زوج واحد</translation>
    </message>
    <message>
        <source>Contents compared; %1 pairs could not be compared</source>
        <translation>قورنت المحتويات؛ تعذّرت مقارنة %1 من الأزواج</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;File</source>
        <translation>ملف</translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation>مقارنة</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>&amp;Export to CSV File</source>
        <translation>تصدير إلى ملف CSV</translation>
    </message>
    <message>
        <source>Pre&amp;ferences</source>
        <translation>التفضيلات</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>إجراءات</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>نقل</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Co&amp;py Anywhere</source>
        <translation>نسخ إلى أي مكان</translation>
    </message>
    <message>
        <source>Mo&amp;ve Anywhere</source>
        <translation>نقل إلى أي مكان</translation>
    </message>
    <message>
        <source>&amp;Synchronize</source>
        <translation>مزامنة</translation>
    </message>
    <message>
        <source>S&amp;wap Sides</source>
        <translation>تبديل الجانبين</translation>
    </message>
    <message>
        <source>&amp;Undo Last Operation</source>
        <translation>التراجع عن آخر عملية</translation>
    </message>
    <message>
        <source>&amp;Selections</source>
        <translation>تحديد</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>تحديد الكل</translation>
    </message>
    <message>
        <source>&amp;Unselect All</source>
        <translation>إلغاء تحديد الكل</translation>
    </message>
    <message>
        <source>&amp;Reverse Selection</source>
        <translation>عكس التحديد</translation>
    </message>
    <message>
        <source>Select &amp;Matching File Names</source>
        <translation>تحديد أسماء الملفات المتطابقة</translation>
    </message>
    <message>
        <source>Select &amp;Different File Names</source>
        <translation>تحديد أسماء الملفات المختلفة</translation>
    </message>
    <message>
        <source>Select Different &amp;Size</source>
        <translation>تحديد الحجم المختلف</translation>
    </message>
    <message>
        <source>Select Different &amp;Date/Time</source>
        <translation>تحديد التاريخ/الوقت المختلف</translation>
    </message>
    <message>
        <source>Select &amp;Newer</source>
        <translation>تحديد الأحدث</translation>
    </message>
    <message>
        <source>Select &amp;Older</source>
        <translation>تحديد الأقدم</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>خيارات</translation>
    </message>
    <message>
        <source>Time Tolerance</source>
        <translation>سماحية الوقت</translation>
    </message>
    <message>
        <source>&amp;Exact</source>
        <translation>مطابق تماماً</translation>
    </message>
    <message>
        <source>Within &amp;2 Seconds</source>
        <translation>في حدود ثانيتين</translation>
    </message>
    <message>
        <source>Ignore Exact &amp;Hour Shifts</source>
        <translation>تجاهل فروق الساعات الكاملة</translation>
    </message>
    <message>
        <source>E&amp;xclusions...</source>
        <translation>الاستثناءات...</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically</source>
        <translation>تحديث تلقائي</translation>
    </message>
    <message>
        <source>&amp;Keep Replaced Files in Trash</source>
        <translation>الاحتفاظ بالملفات المستبدلة في سلة المهملات</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>مساعدة</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>المحتويات</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>إعادة تسمية</translation>
    </message>
    <message>
        <source>&amp;Version Info</source>
        <translation>معلومات الإصدار</translation>
    </message>
    <message>
        <source>Chec&amp;k Content</source>
        <translation>فحص المحتوى</translation>
    </message>
    <message>
        <source>Compare &amp;Files</source>
        <translation>مقارنة الملفات</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Not Watching)</source>
        <translation>تحديث تلقائي (دون مراقبة)</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Left Side Not Watched)</source>
        <translation>تحديث تلقائي (الجانب الأيسر غير مراقب)</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Right Side Not Watched)</source>
        <translation>تحديث تلقائي (الجانب الأيمن غير مراقب)</translation>
    </message>
    <message>
        <source>Compare &amp;Contents</source>
        <translation>مقارنة المحتوى</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>Error printing on %1
%2</source>
        <translation>خطأ في الطباعة على %1
%2</translation>
    </message>
    <message>
        <source>The volume does not allow this (%1)</source>
        <translation>وحدة التخزين لا تسمح بهذا (%1)</translation>
    </message>
    <message>
        <source>The volume is full (%1)</source>
        <translation>وحدة التخزين ممتلئة (%1)</translation>
    </message>
    <message>
        <source>The file has changed since it was listed</source>
        <translation>تغيّر الملف منذ عرضه</translation>
    </message>
    <message>
        <source>A file whose name differs only in letter case is already there, and this volume does not tell the two apart</source>
        <translation>يوجد هناك ملف لا يختلف اسمه إلا في حالة الأحرف، ووحدة التخزين هذه لا تميّز بينهما</translation>
    </message>
    <message>
        <source>The directory has changed since it was listed</source>
        <translation>تغيّر المجلد منذ عرضه</translation>
    </message>
    <message>
        <source>The file changed while it was copied</source>
        <translation>تغيّر الملف أثناء نسخه</translation>
    </message>
    <message>
        <source>The source and the destination are the same file</source>
        <translation>المصدر والوجهة ملف واحد</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>ليس ملفاً عادياً</translation>
    </message>
    <message>
        <source>No file name</source>
        <translation>لا اسم للملف</translation>
    </message>
    <message>
        <source>Not replaced: the file there could not be kept in the trash (%1)</source>
        <translation>لم يُستبدل: تعذّر الاحتفاظ بالملف الموجود هناك في سلة المهملات (%1)</translation>
    </message>
    <message>
        <source>Copied, but the original was kept: %1</source>
        <translation>نُسخ، لكن الأصل بقي: %1</translation>
    </message>
    <message>
        <source>Input/output error: the volume may be full or no longer connected</source>
        <translation>خطأ إدخال/إخراج: قد تكون وحدة التخزين ممتلئة أو لم تعد متصلة</translation>
    </message>
    <message>
        <source>The destination directory cannot be opened: %1</source>
        <translation>تعذّر فتح مجلد الوجهة: %1</translation>
    </message>
    <message>
        <source>The volume is full</source>
        <translation>وحدة التخزين ممتلئة</translation>
    </message>
    <message>
        <source>The volume has no trash</source>
        <translation>لا سلة مهملات في وحدة التخزين</translation>
    </message>
    <message>
        <source>The trash cannot be made: %1</source>
        <translation>تعذّر إنشاء سلة المهملات: %1</translation>
    </message>
    <message>
        <source>Unable to start printing</source>
        <translation>تعذّر بدء الطباعة</translation>
    </message>
    <message>
        <source>Unable to print page %1</source>
        <translation>تعذّرت طباعة الصفحة %1</translation>
    </message>
    <message>
        <source>Unable to finish the printed pages</source>
        <translation>تعذّر إنهاء الصفحات المطبوعة</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>تعذّر حفظ بيانات &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The volume is full (%1); its trash holds %2 MB that emptying it would free</source>
        <translation>وحدة التخزين ممتلئة (%1)؛ تحوي سلة مهملاتها %2 ميغابايت يحررها إفراغها</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Move</source>
        <translation>نقل</translation>
    </message>
    <message>
        <source>Moving %1</source>
        <translation>جارٍ نقل %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Moving to the trash %1</source>
        <translation>جارٍ نقل %1 إلى سلة المهملات</translation>
    </message>
    <message>
        <source>Copying %1</source>
        <translation>جارٍ نسخ %1</translation>
    </message>
    <message>
        <source>Check Content</source>
        <translation>فحص المحتوى</translation>
    </message>
    <message>
        <source>Checking contents of %1</source>
        <translation>جارٍ فحص محتوى %1</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%1 من %2 بايت</translation>
    </message>
    <message>
        <source>; %1 of %2 files</source>
        <translation>؛ %1 من %2 ملفات</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>تراجع</translation>
    </message>
    <message>
        <source>Putting back %1</source>
        <translation>إعادة %1</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>تحذير</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>تراجع</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>Reports</name>
    <message>
        <source>Printing page %1</source>
        <translation>جارٍ طباعة الصفحة %1</translation>
    </message>
    <message>
        <source>The listing has %1 page; none of them is in the pages chosen</source>
        <translation>في القائمة %1 صفحة؛ ليست أي منها ضمن الصفحات المختارة</translation>
    </message>
    <message>
        <source>The listing has %1 pages; none of them is in the pages chosen</source>
        <translation>في القائمة %1 صفحات؛ ليست أي منها ضمن الصفحات المختارة</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Error reading drive %1</source>
        <translation>خطأ في قراءة وحدة التخزين %1</translation>
    </message>
    <message>
        <source>Refreshed</source>
        <translation>تم التحديث</translation>
    </message>
    <message>
        <source>Scroll both lists</source>
        <translation>تمرير القائمتين</translation>
    </message>
    <message>
        <source>Exclusions in force</source>
        <translation>الاستثناءات السارية</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>مقارنة</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>نقل</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Synch</source>
        <translation>مزامنة</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>  Display Filter  </source>
        <translation>  مرشح العرض  </translation>
    </message>
    <message>
        <source>Display filter</source>
        <translation>مرشح العرض</translation>
    </message>
    <message>
        <source>  File Specifications  </source>
        <translation>  مواصفات الملفات  </translation>
    </message>
    <message>
        <source>File specifications</source>
        <translation>مواصفات الملفات</translation>
    </message>
    <message>
        <source>Up One Level</source>
        <translation>مستوى واحد للأعلى</translation>
    </message>
    <message>
        <source>Left directories</source>
        <translation>مجلدات اليسار</translation>
    </message>
    <message>
        <source>Right directories</source>
        <translation>مجلدات اليمين</translation>
    </message>
    <message>
        <source>Up one level</source>
        <translation>مستوى واحد للأعلى</translation>
    </message>
    <message>
        <source>Opens the parent of the left directory</source>
        <translation>يفتح المجلد الأب للمجلد الأيسر</translation>
    </message>
    <message>
        <source>Opens the parent of the right directory</source>
        <translation>يفتح المجلد الأب للمجلد الأيمن</translation>
    </message>
    <message>
        <source>Left volume</source>
        <translation>وحدة تخزين اليسار</translation>
    </message>
    <message>
        <source>Right volume</source>
        <translation>وحدة تخزين اليمين</translation>
    </message>
    <message>
        <source>Left recent directories</source>
        <translation>مجلدات اليسار الأخيرة</translation>
    </message>
    <message>
        <source>Right recent directories</source>
        <translation>مجلدات اليمين الأخيرة</translation>
    </message>
    <message>
        <source>Left files</source>
        <translation>ملفات اليسار</translation>
    </message>
    <message>
        <source>Right files</source>
        <translation>ملفات اليمين</translation>
    </message>
    <message>
        <source>Error exporting to file</source>
        <translation>خطأ في التصدير إلى الملف</translation>
    </message>
    <message>
        <source>Export to %1 completed</source>
        <translation>اكتمل التصدير إلى %1</translation>
    </message>
    <message>
        <source>Unable to find the help file %1</source>
        <translation>تعذّر العثور على ملف المساعدة %1</translation>
    </message>
    <message>
        <source>Unable to open the help file %1
%2</source>
        <translation>تعذّر فتح ملف المساعدة %1
%2</translation>
    </message>
    <message>
        <source>Error writing to file %1
%2</source>
        <translation>خطأ في الكتابة إلى الملف %1
%2</translation>
    </message>
    <message>
        <source>Contents comparison</source>
        <translation>مقارنة المحتويات</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>إيقاف</translation>
    </message>
    <message>
        <source>Stop comparing contents (Esc)</source>
        <translation>إيقاف مقارنة المحتويات (Esc)</translation>
    </message>
    <message>
        <source>Stop comparing contents</source>
        <translation>إيقاف مقارنة المحتويات</translation>
    </message>
</context>
<context>
    <name>TfrmPreferences</name>
    <message>
        <source>Different  Size</source>
        <translation>حجم  مختلف</translation>
    </message>
    <message>
        <source>Newer</source>
        <translation>أحدث</translation>
    </message>
    <message>
        <source>Older</source>
        <translation>أقدم</translation>
    </message>
    <message>
        <source>Different Size</source>
        <translation>حجم مختلف</translation>
    </message>
    <message>
        <source> Colors </source>
        <translation> الألوان </translation>
    </message>
    <message>
        <source> Items </source>
        <translation> العناصر </translation>
    </message>
    <message>
        <source>&amp;Foreground</source>
        <translation>لون النص</translation>
    </message>
    <message>
        <source>&amp;Background</source>
        <translation>لون الخلفية</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>أمثلة</translation>
    </message>
    <message>
        <source>Show Grid Lines</source>
        <translation>إظهار خطوط الشبكة</translation>
    </message>
    <message>
        <source>&amp;Print in Monochrome Only</source>
        <translation>الطباعة بالأبيض والأسود فقط</translation>
    </message>
    <message>
        <source>(Differences underlined instead of colored)</source>
        <translation>(الفروق مسطّرة بدلاً من ملونة)</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
</TS>
